// How fish and player files read their numbers: the XML getters, except
// that a number that is not finite ("1e999" reads as infinity) takes its
// default, colour offsets are held where the colour filter and its cache
// names stay finite and exact, and a float that becomes an int is held to
// the int range first.
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/core/XmlHandler.h"

#include <string>
#include <string_view>

// value, or defaultValue when value is infinite or NaN.
float finiteOr(float value, float defaultValue);

float readFloat(const XmlAttributes& attributes, std::string_view name, float defaultValue);
// A range "(min,max)" or "n", or a point "x,y": each component separately.
Vec2 readRange(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue);
Vec2 readPoint(const XmlAttributes& attributes, std::string_view name, const Vec2& defaultValue);

// "left,top,right,bottom": a number the text does not give reads 0.
Rect readRect(const std::string& text, const Rect& defaultValue);

// "hue,saturation,value" offsets (degrees, fractions): a number the text
// does not give reads 0; a hue beyond +-3600 is brought into (-360, 360),
// saturation and value are held to +-2 (the filter clamps to 0..1 anyway).
Vec3 readHsvOffset(const std::string& text);

// Truncated toward zero; beyond the int range the nearest end, NaN 0.
int toIntHeld(float value);
