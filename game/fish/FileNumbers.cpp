/*
 * Turns attributes and comma-separated text into numbers the game can compute with. The attribute
 * readers give the default to the XML getter and again to finiteOr, while the text readers start
 * from zeros. Components are judged one by one, so a bad x keeps a good y.
 */
#include "game/fish/FileNumbers.h"

#include "host/Numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

float finiteOr(float value, float defaultValue)
{
    // Mended: numbers that are not finite
    return std::isfinite(value) ? value : defaultValue;
}

float readFloat(const XmlAttributes& attributes, std::string_view name, float defaultValue)
{
    return finiteOr(XmlHandler::getFloat(attributes, name, defaultValue), defaultValue);
}

namespace {

Vec2 finiteComponents(const Vec2& value, const Vec2& defaultValue)
{
    return Vec2(finiteOr(value.x, defaultValue.x), finiteOr(value.y, defaultValue.y));
}

} // namespace

Vec2 readRange(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue)
{
    return finiteComponents(XmlHandler::getRange(attributes, name, defaultValue), defaultValue);
}

Vec2 readPoint(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue)
{
    return finiteComponents(XmlHandler::getVec2(attributes, name, defaultValue), defaultValue);
}

Rect readRect(const std::string& text, const Rect& defaultValue)
{
    // The zeros stand for numbers the text lacks; the default replaces only infinity or NaN.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    host::scan(text, "%f,%f,%f,%f", &left, &top, &right, &bottom);
    return Rect(finiteOr(left, defaultValue.left), finiteOr(top, defaultValue.top),
        finiteOr(right, defaultValue.right), finiteOr(bottom, defaultValue.bottom));
}

Vec3 readHsvOffset(const std::string& text)
{
    float hue = 0.0f, saturation = 0.0f, value = 0.0f;
    host::scan(text, "%f,%f,%f", &hue, &saturation, &value);
    // Mended: huge colour offsets
    hue = finiteOr(hue, 0.0f);
    // Drops whole turns and keeps the sign: 3700 becomes 100, -3700 becomes -100.
    if (std::fabs(hue) > 3600.0f)
        hue = std::fmod(hue, 360.0f);
    // finiteOr goes first, since NaN would pass through the clamp.
    return Vec3(hue, std::clamp(finiteOr(saturation, 0.0f), -2.0f, 2.0f),
        std::clamp(finiteOr(value, 0.0f), -2.0f, 2.0f));
}

int toIntHeld(float value)
{
    // Mended: float counts held to the int range
    if (std::isnan(value))
        return 0;
    // INT_MAX has no exact float, so the test is against 2^31; casting from there up is undefined.
    if (value >= 2147483648.0f)
        return INT_MAX;
    // -2^31 is INT_MIN exactly and may be cast, hence the strict test.
    if (value < -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}
