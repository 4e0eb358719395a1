// The registry key the game's installation is recorded under, stood in for
// by a text of "name=value" lines: value names ignore letter case, as the
// system's do, and lines without "=" are ignored. The service reads and
// replaces the whole text; the functions below read and change one value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Registry {
public:
    virtual ~Registry() = default;
    // The key's text; none when the key cannot be opened.
    virtual std::optional<std::string> read() = 0;
    // Replaces the key's text; false when it could not be written.
    virtual bool write(const std::string& text) = 0;
    // Removes what a write stopped before its end left behind.
    virtual void removeLeftovers() = 0;
};

// The bytes after the first "=" of the first line whose name matches, to
// the end of that line (a carriage return before the line break is not
// part of it); none when there is no such line or the value takes
// bufferSize bytes or more, which a buffer of that size cannot hold with
// its terminating zero.
std::optional<std::string> registryString(
    std::string_view text, std::string_view name, std::size_t bufferSize);

// The value read as a whole decimal number of 32 bits: digits only, at
// most 4294967295; anything else is none.
std::optional<std::uint32_t> registryNumber(std::string_view text, std::string_view name);

// The text with the value's first line replaced by "name=value", or that
// line appended when there is none; every other line is kept as it was.
std::string withRegistryValue(std::string_view text, std::string_view name, std::string_view value);

} // namespace host
