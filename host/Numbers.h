// Number conversions from text as the original C runtime made them: decimal
// only (sign, digits, point, exponent), never "nan", "inf" or hexadecimal,
// and always in the "C" locale whatever the process locale is.
#pragma once

#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

namespace host {

// Leading white space, a sign and the digits up to the first other
// character; no digits give 0. The value wraps at 32 bits as the original
// runtime's did.
int atoi(std::string_view text);

// The longest decimal number at the start of the text after white space;
// no number gives 0.
double atof(std::string_view text);

using ScanField = std::variant<int*, float*>;

// sscanf restricted to the conversions %d and %f (no widths, no '*'); white
// space in the format matches any run of white space, other characters must
// match exactly. A field that does not start with a number is not supplied
// and ends the scan. Returns the number of fields stored, or -1 when the text
// ends before the first conversion (as sscanf's EOF).
int scanFields(std::string_view text, std::string_view format, const ScanField* fields, int count);

template <class... Out> int scan(std::string_view text, std::string_view format, Out*... out)
{
    static_assert(((std::is_same_v<Out, int> || std::is_same_v<Out, float>)&&...),
        "scan stores ints (%d) and floats (%f) only");
    const std::array<ScanField, sizeof...(Out)> fields { ScanField(out)... };
    return scanFields(text, format, fields.data(), int(fields.size()));
}

} // namespace host
