// What a button reports to whoever owns it (usually its screen): the pointer
// entering it, a left press on it and the pointer leaving it, each with the
// action text the button was given for that listener.
#pragma once

#include <string>

class ButtonListener {
public:
    virtual void buttonOver(std::string action) = 0;
    virtual void buttonClicked(std::string action) = 0;
    virtual void buttonOut(std::string action) = 0;

protected:
    ~ButtonListener() = default;
};
