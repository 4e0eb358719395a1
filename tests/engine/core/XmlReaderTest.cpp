/*
 * Runs whole documents through parseXml and readXmlFile and checks the events they deliver, the
 * errors they throw and how far they read. StringStream feeds a document from memory and counts
 * the characters asked for, while Recorder flattens the handler calls into one line of text to
 * compare with a table row. Nester instead starts a second read from inside a handler call, so
 * that errors have to pass through two reads. Events delivered before an error stay in the
 * recorder's log, which is why the error tests check both the exception and the log.
 */
#include "engine/core/XmlReader.h"

#include "engine/core/Exception.h"
#include "engine/core/Streams.h"
#include "engine/core/XmlHandler.h"
#include "host/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Bytes from memory; counts the characters taken.
class StringStream : public engine::Object, public InputStream {
public:
    explicit StringStream(std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }

    int close() override { return 0; }
    // Goes through getChar, so characters read in bulk are counted in taken as well. The count is
    // tested before a character is fetched, so a full buffer loses none. At the end of the bytes
    // it returns 0, not -1.
    int read(char* buffer, int offset, int count) override
    {
        int n = 0;
        for (int c; n < count && (c = getChar()) != -1; ++n)
            buffer[offset + n] = char(c);
        return n;
    }
    int getChar() override
    {
        // Counts calls, so a request past the end, answered with -1, is counted too.
        ++taken;
        // The cast keeps a byte such as 0xFF at 255; as a signed char it would come out as -1 and
        // look like the end of the stream.
        return m_at < m_bytes.size() ? (unsigned char)m_bytes[m_at++] : -1;
    }

    int taken = 0;

private:
    std::string m_bytes;
    std::size_t m_at = 0;
};

// Writes every event into one line: { and } for the document, <name a=v>
// and </name> for elements, [text] for characters, control bytes escaped.
class Recorder : public XmlHandler {
public:
    void startDocument() override { log += "{"; }
    void endDocument() override { log += " }"; }
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        log += " <" + escape(name);
        // Attributes come in the order of their names, not of the document: z='3' y='2' is logged
        // as y=2 z=3.
        for (const auto& [key, value] : attributes)
            log += " " + escape(key) + "=" + escape(value);
        log += ">";
    }
    void endElement(const std::string& name) override { log += " </" + escape(name) + ">"; }
    void characters(const std::string& text) override { log += " [" + escape(text) + "]"; }

    std::string log;

private:
    static std::string escape(const std::string& text)
    {
        std::string out;
        // Unsigned, so that bytes from 0x80 up pass the test for 0x7F and above and print as two
        // hex digits. A backslash is not escaped itself.
        for (unsigned char c : text) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (c < 0x20 || c >= 0x7F) {
                // Needs five bytes at most: the backslash, the x, two digits and the closing null.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else
                out += char(c);
        }
        return out;
    }
};

TEST(XmlReader, Events)
{
    // Some rows are worth working through. Character references are read as decimal and cut to a
    // byte: &#x41; gives 0, &#321; gives 321 - 256 = 65, an 'A', and &#-191; gives -191 + 256 = 65
    // again. Inside a value line breaks and tabs vanish while spaces stay. Of two attributes with
    // one name the later wins, and an empty CDATA section is still reported, as an empty text.
    const struct {
        const char* document;
        const char* events;
    } cases[] = {
        { "<a x='1' y='2'/>", "{ <a x=1 y=2> </a> }" },
        { "<a x = \"1\"\n\tz='3' y='2'></a>", "{ <a x=1 y=2 z=3> </a> }" },
        { "<r><e b='2' a='x\"y<>' b='3'>t</e></r>", "{ <r> <e a=x\"y<> b=3> [t] </e> </r> }" },
        { "<a>&lt;&gt;&amp;&quot;&apos;&#65;</a>", "{ <a> [<>&\"'A] </a> }" },
        { "<a v='&lt;&#38;'/>", "{ <a v=<&> </a> }" },
        { "<a>&#x41;&#321;&#-191;</a>", "{ <a> [\\x00AA] </a> }" },
        { "<a>\n  <b/></a>", "{ <a> [\\n  ] <b> </b> </a> }" },
        { "<a>1 > 0</a>", "{ <a> [1 > 0] </a> }" },
        { "<a v='one\n   two\tthree'/>", "{ <a v=one   twothree> </a> }" },
        // Vertical tab and form feed are white space too; inside a value
        // they are kept.
        { "<a\vx\v=\f'1\v'\fy='2'\v/>", "{ <a x=1\\x0B y=2> </a> }" },
        { "<a>x\r\ny\rz\r\r\nw</a>", "{ <a> [x\\ny\\nz\\n\\rw] </a> }" },
        { "<a><![CDATA[x<y&z]>]]></a>", "{ <a> [x<y&z]>] </a> }" },
        { "<a>t<![CDATA[]]></a>", "{ <a> [t] [] </a> }" },
        { "<?xml version='1.0'?>\n<!DOCTYPE a>\n<a><!-- x > y --></a>", "{ <a> </a> }" },
        // A comment returns to content, even before the root: what follows it
        // up to the next tag is reported as text.
        { "<!-- c -->\n<a/>", "{ [\\n] <a> </a> }" },
        { "<!DOCTYPE a [<!ENTITY x 'y'>]><a/>", "{ <a> </a> }" },
        { "<a><!-->--></a>", "{ <a> </a> }" },
        { "<a></b>", "{ <a> </b> }" },
        { "<a></a >", "{ <a> </a > }" },
        { "junk<a>t</a>more<b>", "{ <a> [t] </a> }" },
        { "<a/>more<b>", "{ <a> </a> }" },
        // A processing instruction in content leaves the text up to the next
        // tag unread.
        { "<a>x<?pi?>lost<b/>y</a>", "{ <a> [x] <b> </b> [y] </a> }" },
        { "<a>x<!DOCTYPE b>lost</a>", "{ <a> [x] </a> }" },
    };
    for (const auto& c : cases) {
        Recorder recorder;
        StringStream stream(c.document);
        EXPECT_NO_THROW(parseXml(recorder, stream)) << c.document;
        // Compared even if the parse threw, so a failure also shows how far it came.
        EXPECT_EQ(recorder.log, c.events) << c.document;
    }
}

TEST(XmlReader, ErrorsComeAfterTheEventsBeforeThem)
{
    // A tag is reported only once its attributes are read, so "<r><a x=1>" logs <r> but no <a>.
    // The limit of 60 applies to the printed form, where an escaped byte takes four characters:
    // \x01 leaves room for 56 letters, \xFF\x02 for 52, and of sixteen \x7F fifteen fit.
    const struct {
        std::string document;
        std::string message;
        std::string events;
    } cases[] = {
        { "", "missing end tag", "{" },
        { "<a>", "missing end tag", "{ <a>" },
        { "<a><b></b>", "missing end tag", "{ <a> <b> </b>" },
        { "<a>&lt</a>", "missing end tag", "{ <a>" },
        { "<!-- never closed -> <a/>", "missing end tag", "{" },
        { "<?xml version='1.0'?>", "missing end tag", "{" },
        // An end tag that closes nothing keeps the document from ending
        // however many follow: the first of them is named.
        { "<?xml?>\n</z>\n</y><r></r>", "End tag </z> closes nothing at line 2",
            "{ </z> [\\n] </y> <r> </r>" },
        { "\n\n</z><r>\n</r></y>", "End tag </z> closes nothing at line 3", "{ </z> <r> [\\n] </r> </y>" },
        { "</\x01" + std::string(70, 'z') + "><r></r>",
            "End tag </\\x01" + std::string(56, 'z') + "...> closes nothing at line 1",
            "{ </\\x01" + std::string(70, 'z') + "> <r> </r>" },
        { "<r><a x=1>", "Error in attribute\tprocessing", "{ <r>" },
        { "<a x y='1'>", "Error in attribute\tprocessing.", "{" },
        { "<a/ >", "Expected >\tfor\ttag: <a/>", "{" },
        { "<a x='1'/ >", "Expected >\tfor\ttag: <a/>", "{" },
        { "<a>t&nbsp;</a>", "Unknown entity: &nbsp;", "{ <a>" },
        { "<a>&;</a>", "Unknown entity: &;", "{ <a>" },
        { "<a v='&foo;'/>", "Unknown entity: &foo;", "{" },
        // Names are quoted printable, cut after 60 characters.
        { "<a>&" + std::string(100000, 'x') + ";</a>", "Unknown entity: &" + std::string(60, 'x') + "...;",
            "{ <a>" },
        { std::string("<a v='&\x01\xE9\t\\;'/>"), "Unknown entity: &\\x01\\xE9\\x09\\;", "{" },
        { "<a>&" + std::string(16, '\x7F') + ";</a>", "Unknown entity: &" + repeated("\\x7F", 15) + "...;",
            "{ <a>" },
        { std::string("<\xFF\x02") + std::string(70, 'b') + "/ >",
            "Expected >\tfor\ttag: <\\xFF\\x02" + std::string(52, 'b') + ".../>", "{" },
    };
    for (const auto& c : cases) {
        Recorder recorder;
        StringStream stream(c.document);
        try {
            parseXml(recorder, stream);
            // Reached only if nothing was thrown. The document is cut to 80 characters because one
            // row holds 100,000.
            ADD_FAILURE() << "no error for " << c.document.substr(0, 80);
        } catch (const engine::Exception& e) {
            EXPECT_EQ(e.message(), c.message) << c.document.substr(0, 80);
        }
        EXPECT_EQ(recorder.log, c.events) << c.document.substr(0, 80);
    }
}

TEST(XmlReader, RefusesAnElementNestedMoreThan256Deep)
{
    // The rows below spell out 256 and counts derived from it, so a changed limit has to stop the
    // test here.
    ASSERT_EQ(maxElementDepth, 256);
    // inner inside an element levels deep, the root "r" the first.
    const auto inside = [](int levels, const std::string& inner) {
        // The root is one of the levels, hence levels - 1 for the rest. What is passed as inner
        // lies one deeper: inside(255, "<b/>") puts b at 256, the last depth allowed, and
        // inside(256, ...) puts it at 257.
        return "<r>" + repeated("<a>", levels - 1) + inner + repeated("</a>", levels - 1) + "</r>";
    };
    // The 256 start tags logged before the refusal: "r" and 255 times "a". The element that goes
    // too deep is never reported itself.
    const std::string opened = "<r>" + repeated(" <a>", 255);
    const struct {
        const char* what;
        std::string document;
        std::string message; // empty: read whole
        std::string events;
    } cases[] = {
        { "256 deep", inside(255, "<b/>"), "",
            "{ <r>" + repeated(" <a>", 254) + " <b> </b>" + repeated(" </a>", 254) + " </r> }" },
        { "257 deep", inside(256, "<b></b>"), "Elements nested more than 256 deep at line 1", "{ " + opened },
        { "257 deep with attributes", inside(256, "\n\n<b x='1'></b>"),
            "Elements nested more than 256 deep at line 3", "{ " + opened + " [\\n\\n]" },
        // The line of the '<'; CR LF and a lone CR end one line each.
        { "257 deep and empty", "<?xml?>\r\n<!-- c\r -->\n" + inside(256, "<b\n/>"),
            "Elements nested more than 256 deep at line 4", "{ [\\n] " + opened },
        { "deeper still", repeated("<a>", 80000), "Elements nested more than 256 deep at line 1",
            "{" + repeated(" <a>", 256) },
        // An end tag that closes nothing buys no level below it; the
        // document still ends once as many end tags as start tags have come,
        // here one early.
        { "256 deep after a stray end tag", "</z>" + inside(255, "<b/>"), "",
            "{ </z> <r>" + repeated(" <a>", 254) + " <b> </b>" + repeated(" </a>", 254) + " }" },
        { "257 deep after a stray end tag", "</z>" + inside(256, "<b x='1'/>"),
            "Elements nested more than 256 deep at line 1", "{ </z> " + opened },
        { "80,000 deep after as many stray end tags", repeated("</z>", 80000) + "\n" + inside(80000, ""),
            "Elements nested more than 256 deep at line 2",
            "{" + repeated(" </z>", 80000) + " [\\n] " + opened },
    };
    for (const auto& c : cases) {
        // Labels failures by name, as some documents run to hundreds of thousands of characters.
        SCOPED_TRACE(c.what);
        Recorder recorder;
        StringStream stream(c.document);
        try {
            parseXml(recorder, stream);
            // Only rows with an empty message may get here. Any error other than XmlTooDeep is not
            // caught and fails the test.
            EXPECT_EQ(c.message, "");
        } catch (const XmlTooDeep& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(recorder.log, c.events);
    }
}

TEST(XmlReader, StopsReadingWhenTheRootEnds)
{
    Recorder recorder;
    StringStream closed("<a></a>xyz");
    parseXml(recorder, closed);
    // "<a></a>" has seven characters; the eighth is the 'x' after it, taken before the reader
    // stops. After an empty root, as below, nothing beyond the '>' is taken.
    EXPECT_EQ(closed.taken, 8);

    StringStream empty("<a/>xyz");
    parseXml(recorder, empty);
    EXPECT_EQ(empty.taken, 4);
}

// Reads "include" elements' files through readXmlFile as it goes; "fail"
// throws an error of its own, "quiet" one without a text.
class Nester : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        if (name == "include") {
            // A fresh handler reads the inner file to its end before this call returns. An error
            // in it therefore leaves through the outer file's read as well, which must not put its
            // own name in place of the inner one.
            Nester inner;
            readXmlFile(inner, getString(attributes, "file", ""));
        } else if (name == "fail") {
            throw engine::Exception("It broke.");
        } else if (name == "quiet") {
            // Carries a detail but no text: the test expects both message() and report() to be
            // empty, with no file name added.
            throw engine::Exception::withDetail("images\\none.png");
        }
    }
};

TEST(XmlReader, AFileReadNamesTheInnermostFileInWhatThePlayerIsTold)
{
    const TempDir dir;
    const std::string outer = dir.file("outer.xml");
    const std::string inner = dir.file("inner.xml");
    const std::string include = "<include file='" + inner + "'/>";
    // message is what message() gives, told what report() gives. A missing or unopenable file
    // still has the message "missing end tag", and only the report says what really happened. The
    // last row shows that once an inner file is read whole, a later error is put down to the outer
    // one again.
    const struct {
        const char* damage;
        const char* outerText; // none: no file
        const char* innerText;
        bool innerUnopenable;
        const char* message; // none: read whole
        std::string told;
    } cases[] = {
        { "none", "<a/>", nullptr, false, nullptr, "" },
        { "cut short", "<a><b>", nullptr, false, "missing end tag", outer + ": missing end tag" },
        { "missing", nullptr, nullptr, false, "missing end tag", outer + ": does not exist" },
        { "a bad attribute", "<a x=1/>", nullptr, false, "Error in attribute\tprocessing",
            outer + ": Error in attribute\tprocessing" },
        { "the handler's own error", "<a><fail/></a>", nullptr, false, "It broke.", outer + ": It broke." },
        { "an error without a text", "<a><quiet/></a>", nullptr, false, "", "" },
        { "a missing inner file", "<a>", nullptr, false, "missing end tag", inner + ": does not exist" },
        { "an inner file that cannot be opened", "<a>", "<b/>", true, "missing end tag",
            inner + ": cannot be opened" },
        { "an inner file cut short", "<a>", "<b><c>", false, "missing end tag", inner + ": missing end tag" },
        { "the inner's own error", "<a>", "<b><fail/></b>", false, "It broke.", inner + ": It broke." },
        { "cut short after a whole inner file", "<a>", "<b/>", false, "missing end tag",
            outer + ": missing end tag" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Clears what the row before left behind, so that a row without a text really has no file.
        // Removing a file that is not there is no error.
        std::filesystem::remove(outer);
        std::filesystem::remove(inner);
        // An outer "<a>" goes on with the include.
        if (c.outerText)
            dir.write("outer.xml", c.outerText + (std::string(c.outerText) == "<a>" ? include : ""));
        if (c.innerText)
            dir.write("inner.xml", c.innerText);
        // Returning true makes the operation fail; here that is only the opening of the inner
        // file, and only in the row that asks for it.
        host::setFileFaultHook([&](host::FileOperation operation, std::string_view path) {
            return c.innerUnopenable && operation == host::FileOperation::open && path == inner;
        });
        Nester nester;
        try {
            readXmlFile(nester, outer);
            EXPECT_EQ(c.message, nullptr);
        } catch (const engine::Exception& e) {
            // The text in brackets stands in for a null message, which cannot be compared with a
            // string; it makes an unexpected error show up as a mismatch.
            EXPECT_EQ(e.message(), c.message ? c.message : "(read whole)");
            EXPECT_EQ(e.report(), c.told);
        }
        // The hook refers to this row's c, so it has to be gone before the next row begins.
        host::setFileFaultHook({});
    }

    // A stream that is no file names none.
    Nester nester;
    StringStream stream("<a>");
    try {
        // parseXml gets only the stream, so there is no path to report and the text stands alone.
        parseXml(nester, stream);
        ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.file(), "");
        EXPECT_EQ(e.report(), "missing end tag");
    }
}

} // namespace
