// The receiver of the XML reader's events, which every data file reader
// derives from, and the typed getters that fix how attribute texts read.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The attributes of one start tag by exact name; a name repeated in one tag
// keeps its last value.
using XmlAttributes = std::map<std::string, std::string, std::less<>>;

class XmlHandler : public engine::Object {
public:
    virtual void startElement(const std::string& name, const XmlAttributes& attributes);
    virtual void endElement(const std::string& name);
    virtual void startDocument();
    virtual void endDocument();
    virtual void characters(const std::string& text);

    // Each getter gives the default when the attribute is missing.

    // "true" or "false" exactly; any other text gives the default.
    static bool getBool(const XmlAttributes& attributes, std::string_view name, bool defaultValue);
    static std::string getString(
        const XmlAttributes& attributes, std::string_view name, const std::string& defaultValue);
    // As atoi: "12abc" is 12, "abc" and "" are 0.
    static int getInt(const XmlAttributes& attributes, std::string_view name, int defaultValue);
    // As atof: "1e3" is 1000, "abc", "nan" and "0x10" are 0.
    static float getFloat(const XmlAttributes& attributes, std::string_view name, float defaultValue);
    // "(min,max)", or one number for both; numbers the text does not supply
    // keep the default's (one text that is no number gives the default's
    // minimum twice).
    static Vec2 getRange(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue);
    // "minutes:seconds" in seconds; a text without both numbers gives the
    // default.
    static float getTime(const XmlAttributes& attributes, std::string_view name, float defaultValue);
    // "x,y"; a component the text does not supply keeps the default's.
    static Vec2 getVec2(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue);
    // "r,g,b"; a component the text does not supply keeps the default's.
    static Vec3 getColor(const XmlAttributes& attributes, std::string_view name, const Vec3& defaultValue);
};
