/*
 * Supplies empty defaults for the reader's events, so a derived handler overrides just the ones it
 * needs, and converts attribute texts to typed values. The getters look their attribute up through
 * find and take a null result as the sign to use the caller's default. Those that read several
 * numbers copy the default into a local first and let the scan write over it, so a text that
 * breaks off early leaves the later components untouched.
 */
#include "engine/core/XmlHandler.h"

#include "host/Numbers.h"

#include <cstdint>

void XmlHandler::startElement(const std::string&, const XmlAttributes&) { }
void XmlHandler::endElement(const std::string&) { }
void XmlHandler::startDocument() { }
void XmlHandler::endDocument() { }
void XmlHandler::characters(const std::string&) { }

namespace {

// The result points into the caller's map, so it holds only as long as that entry does. The map's
// std::less<> lets the string_view be looked up without building a std::string.
const std::string* find(const XmlAttributes& attributes, std::string_view name)
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

} // namespace

bool XmlHandler::getBool(const XmlAttributes& attributes, std::string_view name, bool defaultValue)
{
    const std::string* text = find(attributes, name);
    if (text && *text == "true")
        return true;
    if (text && *text == "false")
        return false;
    return defaultValue;
}

std::string XmlHandler::getString(
    const XmlAttributes& attributes, std::string_view name, const std::string& defaultValue)
{
    const std::string* text = find(attributes, name);
    return text ? *text : defaultValue;
}

int XmlHandler::getInt(const XmlAttributes& attributes, std::string_view name, int defaultValue)
{
    const std::string* text = find(attributes, name);
    return text ? host::atoi(*text) : defaultValue;
}

float XmlHandler::getFloat(const XmlAttributes& attributes, std::string_view name, float defaultValue)
{
    const std::string* text = find(attributes, name);
    return text ? float(host::atof(*text)) : defaultValue;
}

Vec2 XmlHandler::getRange(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue)
{
    const std::string* text = find(attributes, name);
    if (!text)
        return defaultValue;
    Vec2 range = defaultValue;
    // The first character alone picks the form: "(2,5)" gives 2 and 5, while "(2" gives 2 and the
    // default's maximum.
    if (!text->empty() && (*text)[0] == '(') {
        host::scan(*text, "(%f,%f)", &range.x, &range.y);
        return range;
    }
    // Quirk: one-text range keeps the minimum
    host::scan(*text, "%f", &range.x);
    // The default's maximum is not used here: with a default of (1,4), "3" gives (3,3) and "abc"
    // gives (1,1).
    return Vec2(range.x, range.x);
}

float XmlHandler::getTime(const XmlAttributes& attributes, std::string_view name, float defaultValue)
{
    const std::string* text = find(attributes, name);
    int minutes = 0;
    int seconds = 0;
    if (!text || host::scan(*text, "%d:%d", &minutes, &seconds) != 2)
        return defaultValue;
    // Widened before multiplying, so a large minute count cannot overflow int. "2:30" gives 150,
    // and so does "1:90", as seconds are not held below 60.
    return float(std::int64_t(minutes) * 60 + seconds);
}

Vec2 XmlHandler::getVec2(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue)
{
    const std::string* text = find(attributes, name);
    Vec2 v = defaultValue;
    if (text)
        host::scan(*text, "%f,%f", &v.x, &v.y);
    return v;
}

Vec3 XmlHandler::getColor(const XmlAttributes& attributes, std::string_view name, const Vec3& defaultValue)
{
    const std::string* text = find(attributes, name);
    Vec3 c = defaultValue;
    if (text)
        host::scan(*text, "%f,%f,%f", &c.x, &c.y, &c.z);
    return c;
}
