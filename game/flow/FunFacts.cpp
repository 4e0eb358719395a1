/*
 * Loads facts from XML and wraps one for display. load parses the file through FunFactsReader,
 * which hands the string of each fact element to addFact. randomFact picks an index and leaves the
 * line breaks to wrapFact.
 */
#include "game/flow/FunFacts.h"

#include "engine/core/Font.h"
#include "engine/core/Random.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"

namespace {

const char* const noFacts = "NO FACTS LOADED";

class FunFactsReader : public XmlHandler {
public:
    explicit FunFactsReader(FunFacts& facts)
        : m_facts(facts)
    {
    }

    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        if (name == "fact")
            m_facts.addFact(getString(attributes, "string", "NO FACT"));
    }

private:
    FunFacts& m_facts;
};

} // namespace

bool FunFacts::load(const std::string& path)
{
    FunFactsReader reader(*this);
    return parseXmlFile(reader, path);
}

std::string FunFacts::randomFact(const Font& font, int width) const
{
    if (m_facts.empty())
        return noFacts;
    return wrapFact(font, randomInt(0, int(m_facts.size())), width);
}

std::string FunFacts::wrapFact(const Font& font, int index, int width) const
{
    // Mended: fact index outside the list
    if (index < 0 || index >= int(m_facts.size()))
        return noFacts;
    const auto overflows = [&](const std::string& line, const std::string& word) {
        return font.textWidth(line.c_str()) + font.textWidth(word.c_str()) > width;
    };
    std::string result;
    std::string line;
    std::string word;
    for (const char c : m_facts[std::size_t(index)]) {
        if (c != ' ') {
            word += c;
            continue;
        }
        // At 10 pixels a character and a width of 70, "big blue fish" breaks before "blue": "big "
        // takes 40 and "blue" 40 more. The blank kept at a line's end counts in the sum.
        if (overflows(line, word)) {
            result += line + "\\n";
            line = word + ' ';
        } else {
            line += word + ' ';
        }
        word.clear();
    }
    result += line;
    // A last word with no blank after it is still unplaced when the loop ends, so it gets the same
    // check here.
    if (overflows(line, word))
        result += "\\n";
    return result + word;
}
