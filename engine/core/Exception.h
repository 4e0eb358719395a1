// The one exception type every failure in the game is reported with.
#pragma once

#include "engine/core/Object.h"

#include <exception>
#include <string>

namespace engine {

class Exception : public Object, public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message)
        : m_message(std::move(message))
    {
    }

    // An exception with an empty message ends the program quietly; the
    // detail (for example the path an image reader failed on) is only
    // printed on standard error and never returned by what().
    static Exception withDetail(std::string detail)
    {
        Exception e;
        e.m_detail = std::move(detail);
        return e;
    }

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& message() const { return m_message; }
    const std::string& detail() const { return m_detail; }

private:
    std::string m_message;
    std::string m_detail;
};

} // namespace engine
