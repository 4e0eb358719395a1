// The fun facts the stage complete screen shows, one line each, read from
// the facts file and wrapped to a width in pixels.
#pragma once

#include <string>
#include <vector>

class Font;

class FunFacts {
public:
    // Appends the file's facts; false when the file cannot be read to its
    // end, keeping the facts read before the failure.
    bool load(const std::string& path);
    void addFact(const std::string& fact) { m_facts.push_back(fact); }
    const std::vector<std::string>& facts() const { return m_facts; }

    // A fact drawn at random, wrapped; "NO FACTS LOADED" without facts.
    std::string randomFact(const Font& font, int width) const;
    // The fact at index wrapped greedily at blanks to width pixels of the
    // font, its lines joined by a backslash and an 'n' (the text label's new
    // line); "NO FACTS LOADED" for an index outside the list.
    std::string wrapFact(const Font& font, int index, int width) const;

private:
    std::vector<std::string> m_facts;
};
