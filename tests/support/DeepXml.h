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

// The document with its root behind 80,000 end tags that close nothing and
// 80,000 groups nested, and closed again, just before the root's end tag:
// a reader that let each stray end tag buy a level read every group.
inline std::string behindStrayEndTags(const std::string& document, const std::string& root)
{
    std::string out = document;
    out.insert(out.rfind("</" + root + ">"), repeated("<group>", 80000) + repeated("</group>", 80000));
    out.insert(out.find("<" + root + ">"), repeated("</z>", 80000));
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
