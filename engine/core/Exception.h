// The one exception type every failure in the game is reported with.
#pragma once

#include "engine/core/Object.h"
#include "host/PrintableText.h"

#include <exception>
#include <string>

namespace engine {

// Mended: messages show their whole text
// Every text an exception carries is kept as it is shown (see
// host::printable): a NUL from a file's path cut what() and the box there,
// and bytes of no text went into the box as they were.
class Exception : public Object, public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string_view message)
        : m_message(host::printable(message))
    {
    }

    // An exception with an empty message ends the program quietly; the
    // detail (for example the path an image reader failed on) is only
    // printed on standard error and never returned by what().
    static Exception withDetail(std::string_view detail)
    {
        Exception e;
        e.m_detail = host::printable(detail);
        return e;
    }

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& message() const { return m_message; }
    const std::string& detail() const { return m_detail; }

    // Mended: messages name the file
    // The data file whose reading the exception left, as its reader was
    // given the path, and why it could not be opened ("does not exist"),
    // if so. A reader notes them on the way out; the innermost one keeps
    // its note, and what() stays as thrown for every catcher comparing it.
    void noteFile(const std::string& path, const std::string& openFault)
    {
        if (!m_file.empty())
            return;
        m_file = host::quoteBytes(path);
        m_openFault = openFault;
    }
    const std::string& file() const { return m_file; }

    // What the player is told: the message after the path of the file
    // being read, or, for a file that could not be opened, that instead,
    // since the message then only follows from it. Empty for an empty
    // message, which ends the program quietly.
    std::string report() const
    {
        if (m_message.empty() || m_file.empty())
            return m_message;
        return m_file + ": " + (m_openFault.empty() ? m_message : m_openFault);
    }

private:
    std::string m_message;
    std::string m_detail;
    std::string m_file;
    std::string m_openFault;
};

} // namespace engine
