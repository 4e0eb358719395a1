/*
 * Finds and changes single values in a text of "name=value" lines. Both readers and the writer go
 * through findLine, so they agree on which line holds a name: the first match wins and later
 * duplicates have no effect. The functions keep no state; a change comes back as a new text, which
 * the caller has to store.
 */
#include "host/Registry.h"

#include <cctype>

namespace host {

namespace {

    bool sameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The cast matters because tolower is undefined for negative values, which a plain
            // char above 127 can be.
            if (std::tolower(static_cast<unsigned char>(a[i]))
                != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }

    struct Line {
        std::size_t begin; // where the line starts in the text
        std::size_t end; // its line break, or the end of the text
        std::string_view value;
    };

    // The first line of the value, if any.
    std::optional<Line> findLine(std::string_view text, std::string_view name)
    {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            // The last line may lack a line break; end is then text.size(), and begin = end + 1
            // stops the loop.
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(begin, end - begin);
            std::size_t equals = line.find('=');
            if (equals != std::string_view::npos && sameName(line.substr(0, equals), name)) {
                std::string_view value = line.substr(equals + 1);
                if (!value.empty() && value.back() == '\r')
                    value.remove_suffix(1);
                // A carriage return is cut from value but still lies between begin and end, where
                // withRegistryValue looks for it.
                return Line { begin, end, value };
            }
            begin = end + 1;
        }
        return std::nullopt;
    }

} // namespace

std::optional<std::string> registryString(
    std::string_view text, std::string_view name, std::size_t bufferSize)
{
    std::optional<Line> line = findLine(text, name);
    // A value of 5 bytes needs a bufferSize of at least 6.
    if (!line || line->value.size() >= bufferSize)
        return std::nullopt;
    return std::string(line->value);
}

std::optional<std::uint32_t> registryNumber(std::string_view text, std::string_view name)
{
    std::optional<Line> line = findLine(text, name);
    if (!line || line->value.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (char c : line->value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after every digit keeps the sum small: number is at most 4294967295 before the
        // next digit, so ten times that plus 9 fits easily in 64 bits, however long the value is.
        if (number > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::string withRegistryValue(std::string_view text, std::string_view name, std::string_view value)
{
    std::string entry = std::string(name) + "=" + std::string(value);
    if (std::optional<Line> line = findLine(text, name)) {
        // A carriage return ending the old line ends the new one too.
        std::string_view old = text.substr(line->begin, line->end - line->begin);
        if (!old.empty() && old.back() == '\r')
            entry += '\r';
        // The rest of the text starts at the old line break itself, so entry must not bring one
        // along.
        return std::string(text.substr(0, line->begin)) + entry + std::string(text.substr(line->end));
    }
    std::string result(text);
    // Without this break the new entry would run on from an unfinished last line.
    if (!result.empty() && result.back() != '\n')
        result += '\n';
    return result + entry + "\n";
}

} // namespace host
