#include "engine/core/XmlReader.h"

#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/Streams.h"
#include "engine/core/XmlHandler.h"
#include "host/Files.h"
#include "host/Numbers.h"
#include "host/PrintableText.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

enum class State {
    outsideElement,
    tagOpen,
    tagName,
    attributes,
    attributeName,
    beforeEquals,
    beforeQuote,
    attributeValue,
    content,
    entity,
    endTag,
    emptyTagEnd,
    comment,
    cdata,
    skipToClose,
    done,
};

// Quirk: xml white space
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Mended: short quotes of the file
// A name from the file as the messages quote it: each byte that is no
// printable character as \xNN, cut with "..." after at most quoteLength
// bytes.
constexpr std::size_t quoteLength = 60;
std::string quoted(const std::string& text) { return host::quoteBytes(text, quoteLength); }

bool endsWith(const std::string& text, const char* tail)
{
    const std::string_view t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The characters of the stream with line ends made single LFs: a CR reads as
// LF and an LF right after a CR is dropped; a CR right after a CR stays a CR.
class LineEnds {
public:
    explicit LineEnds(InputStream& stream)
        : m_stream(stream)
    {
    }

    int next()
    {
        for (;;) {
            const int c = m_stream.getChar();
            const bool afterCr = m_afterCr;
            m_afterCr = c == '\r';
            // Quirk: xml cr after cr stays
            if (c == '\r')
                return afterCr ? '\r' : '\n';
            if (c != '\n' || !afterCr)
                return c;
        }
    }

private:
    InputStream& m_stream;
    bool m_afterCr = false;
};

class Reader {
public:
    explicit Reader(XmlHandler& handler)
        : m_handler(handler)
    {
    }

    // Feeds one character; false once the document has ended.
    bool feed(char c);
    // Counts the line end just fed.
    void nextLine() { ++m_line; }
    bool isDone() const { return m_state == State::done; }
    // Why a text that ran out before its document ended did not end.
    std::string unended() const;

private:
    void push(State s) { m_returns.push_back(s); }
    State pop()
    {
        if (m_returns.empty())
            return State::outsideElement;
        const State s = m_returns.back();
        m_returns.pop_back();
        return s;
    }
    void startEntity(State returnTo)
    {
        push(returnTo);
        m_entity.clear();
        m_state = State::entity;
    }
    void decodeEntity();
    // Before the start of an element: throws when it lies too deep.
    void checkDepth() const;

    XmlHandler& m_handler;
    State m_state = State::outsideElement;
    std::vector<State> m_returns;
    std::string m_buffer;
    std::string m_element;
    std::string m_attribute;
    std::string m_entity;
    XmlAttributes m_attributes;
    char m_quote = 0;
    // The text's count: up one for a start tag, down one for any end tag,
    // the document ending when it comes back to 0.
    int m_depth = 0;
    // The elements open: an end tag with none open leaves it at 0.
    int m_open = 0;
    int m_line = 1;
    int m_tagLine = 1; // of the last '<'
    std::string m_stray; // the first end tag that closed nothing, and its line
};

void Reader::decodeEntity()
{
    if (m_entity == "lt")
        m_buffer += '<';
    else if (m_entity == "gt")
        m_buffer += '>';
    else if (m_entity == "amp")
        m_buffer += '&';
    else if (m_entity == "quot")
        m_buffer += '"';
    else if (m_entity == "apos")
        m_buffer += '\'';
    else if (!m_entity.empty() && m_entity[0] == '#')
        m_buffer += char(host::atoi(std::string_view(m_entity).substr(1)) & 0xFF);
    else
        throw engine::Exception("Unknown entity: &" + quoted(m_entity) + ";");
}

void Reader::checkDepth() const
{
    // Mended: nesting bounded
    // A layout's groups make as deep a scene, whose update and destruction
    // recurse: 80,000 of them overflowed the stack.
    if (m_open >= maxElementDepth)
        throw XmlTooDeep("Elements nested more than " + std::to_string(maxElementDepth) + " deep at line "
            + std::to_string(m_tagLine));
}

std::string Reader::unended() const
{
    // Mended: stray end tags named
    // Such a tag takes the text's count below the elements open, so the
    // document never ends however many end tags follow: "missing end tag"
    // was said of a file that has every one and more.
    return m_stray.empty() ? "missing end tag" : "End tag " + m_stray;
}

bool Reader::feed(char c)
{
    switch (m_state) {
    case State::outsideElement:
        if (c == '<') {
            m_tagLine = m_line;
            push(State::content);
            m_state = State::tagOpen;
        }
        break;
    case State::tagOpen: {
        const State back = pop();
        if (c == '/') {
            push(back);
            m_state = State::endTag;
        } else if (c == '?') {
            m_state = State::skipToClose;
        } else {
            push(back);
            m_element.clear();
            m_attributes.clear();
            m_buffer.assign(1, c);
            m_state = State::tagName;
        }
        break;
    }
    case State::tagName:
        if (c == '-' && m_buffer == "!-") {
            m_state = State::comment;
        } else if (c == 'E' && m_buffer == "!DOCTYP") {
            m_buffer.clear();
            m_state = State::skipToClose;
        } else if (c == '[' && m_buffer == "![CDATA") {
            m_buffer.clear();
            m_state = State::cdata;
        } else if (c == '/') {
            m_state = State::emptyTagEnd;
        } else if (c == '>') {
            if (m_element.empty())
                m_element = m_buffer;
            m_buffer.clear();
            checkDepth();
            ++m_depth;
            ++m_open;
            m_handler.startElement(m_element, m_attributes);
            m_element.clear();
            m_attributes.clear();
            m_state = pop();
        } else if (isSpace(c)) {
            m_element = m_buffer;
            m_buffer.clear();
            m_state = State::attributes;
        } else {
            m_buffer += c;
        }
        break;
    case State::attributes:
        if (c == '/') {
            m_state = State::emptyTagEnd;
        } else if (c == '>') {
            checkDepth();
            m_state = pop();
            m_handler.startElement(m_element, m_attributes);
            ++m_depth;
            ++m_open;
            m_element.clear();
            m_attributes.clear();
        } else if (!isSpace(c)) {
            m_buffer.assign(1, c);
            m_state = State::attributeName;
        }
        break;
    case State::attributeName:
        if (isSpace(c) || c == '=') {
            m_attribute = m_buffer;
            m_buffer.clear();
            m_state = c == '=' ? State::beforeQuote : State::beforeEquals;
        } else {
            m_buffer += c;
        }
        break;
    case State::beforeEquals:
        if (c == '=')
            m_state = State::beforeQuote;
        else if (!isSpace(c))
            throw engine::Exception("Error in attribute\tprocessing.");
        break;
    case State::beforeQuote:
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::attributeValue;
        } else if (!isSpace(c)) {
            throw engine::Exception("Error in attribute\tprocessing");
        }
        break;
    case State::attributeValue:
        if (c == m_quote) {
            m_attributes[m_attribute] = m_buffer;
            m_buffer.clear();
            m_state = State::attributes;
        } else if (c == '&') {
            startEntity(State::attributeValue);
        } else if (c != '\t' && c != '\r' && c != '\n') {
            m_buffer += c;
        }
        break;
    case State::content:
        if (c == '<') {
            m_tagLine = m_line;
            push(State::content);
            if (!m_buffer.empty()) {
                m_handler.characters(m_buffer);
                m_buffer.clear();
            }
            m_state = State::tagOpen;
        } else if (c == '&') {
            startEntity(State::content);
        } else {
            m_buffer += c;
        }
        break;
    case State::entity:
        if (c == ';') {
            m_state = pop();
            decodeEntity();
        } else {
            m_entity += c;
        }
        break;
    case State::endTag:
        if (c == '>') {
            m_state = pop();
            // Quirk: end tag not compared
            m_element = m_buffer;
            m_buffer.clear();
            if (m_open == 0 && m_stray.empty())
                m_stray = "</" + quoted(m_element) + "> closes nothing at line " + std::to_string(m_tagLine);
            // Mended: stray end tags hide no depth
            // The bound counts the elements open, as the handlers nest
            // them: bounding the text's count, which end tags with nothing
            // open take below 0, let each of them buy one level more.
            m_open = std::max(m_open - 1, 0);
            if (--m_depth == 0)
                m_state = State::done;
            m_handler.endElement(m_element);
        } else {
            m_buffer += c;
        }
        break;
    case State::emptyTagEnd:
        if (m_element.empty())
            m_element = m_buffer;
        if (c != '>')
            throw engine::Exception("Expected >\tfor\ttag: <" + quoted(m_element) + "/>");
        checkDepth();
        m_handler.startElement(m_element, m_attributes);
        m_handler.endElement(m_element);
        if (m_depth == 0) {
            m_handler.endDocument();
            return false;
        }
        m_buffer.clear();
        m_attributes.clear();
        m_element.clear();
        m_state = pop();
        break;
    case State::comment:
        // Quirk: comment returns to content
        if (c == '>' && endsWith(m_buffer, "--")) {
            m_buffer.clear();
            m_state = pop();
        } else {
            m_buffer += c;
        }
        break;
    case State::cdata:
        if (c == '>' && endsWith(m_buffer, "]]")) {
            m_buffer.resize(m_buffer.size() - 2);
            m_handler.characters(m_buffer);
            m_buffer.clear();
            m_state = pop();
        } else {
            m_buffer += c;
        }
        break;
    case State::skipToClose:
        if (c == '>') {
            m_state = pop();
            // Quirk: instruction leaves the element
            if (m_state == State::content)
                m_state = State::outsideElement;
        }
        break;
    case State::done:
        m_handler.endDocument();
        return false;
    }
    return true;
}

} // namespace

void parseXml(XmlHandler& handler, InputStream& stream)
{
    handler.startDocument();
    Reader reader(handler);
    LineEnds input(stream);
    for (int c; (c = input.next()) != -1;) {
        if (!reader.feed(char(c)))
            return;
        if (c == '\n')
            reader.nextLine();
    }
    if (!reader.isDone())
        throw engine::Exception(reader.unended());
    handler.endDocument();
}

void readXmlFile(XmlHandler& handler, const std::string& path)
{
    FileInputStream stream(path);
    try {
        parseXml(handler, stream);
    } catch (engine::Exception& error) {
        // Mended: messages name the file
        std::string openFault;
        if (!stream.isOpen())
            openFault = host::fileMissing(path) ? "does not exist" : "cannot be opened";
        error.noteFile(path, openFault);
        throw;
    }
}

namespace {

// The notices told in this engine's run.
std::set<std::string> g_notices;

void tellDepthRefusal(const XmlTooDeep& error)
{
    // Mended: quiet loads tell a depth refusal
    // The refusal is ours, not the text's: without this line the effects,
    // sounds or facts after it are missing from the game unsaid.
    // Mended: a depth refusal told once a file
    // The stun effect every fish loads was told once for each of them.
    if (!firstNoticeOf(error.file()))
        return;
    host::tellOnStderr(error.report() + "; the rest of the file is not read");
}

} // namespace

bool firstNoticeOf(const std::string& notice) { return g_notices.insert(notice).second; }

void forgetNotices() { g_notices.clear(); }

bool loadQuietly(const std::function<void()>& load, const QuietFault& onFault)
{
    try {
        load();
        return true;
    } catch (const engine::Exception& error) {
        const bool goesOn = !onFault || onFault(error);
        if (const auto* deep = dynamic_cast<const XmlTooDeep*>(&error); deep && goesOn)
            tellDepthRefusal(*deep);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseXmlFile(XmlHandler& handler, const std::string& path)
{
    return loadQuietly([&] { readXmlFile(handler, path); });
}
