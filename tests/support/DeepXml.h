// Documents nested too deep for the XML reader, and the one line a loader
// that keeps quiet about other errors writes on standard error for them.
#pragma once

#include <string>

// text written times over, one after another.
inline std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The line said of the file at path, refused at line for an element nested
// more than 256 deep; nothing for line 0, a file not refused.
inline std::string tooDeepNotice(const std::string& path, int line)
{
    if (line == 0)
        return "";
    return path + ": Elements nested more than 256 deep at line " + std::to_string(line)
        + "; the rest of the file is not read\n";
}
