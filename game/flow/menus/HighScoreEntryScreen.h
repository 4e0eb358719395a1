// The popup where the player types a name for a new high score: each key
// from the space to code 135 adds its character, backspace takes the last
// one off and enter hands "highScoreEntryDone" to the screen's listener.
// Its keys come from the root window while it is on show.
#pragma once

#include "engine/core/KeyListener.h"
#include "engine/ui/ScreenLayout.h"

#include <cstdint>
#include <string>

class HighScoreEntryScreen : public ScreenLayout, public KeyListener {
public:
    static constexpr std::size_t maxNameLength = 16;

    // The name offered first (the options' default score name) and the
    // score, shown in "nameText" and "scoreText".
    virtual void setup(const std::string& name, std::uint32_t score);
    const std::string& enteredName() const { return m_name; }

    // Windows virtual-key codes. Codes 32 to 135, backspace (8) and enter
    // (13) are handled, a full name's too.
    bool keyDown(int key) override;
    // Codes 32 to 135 are handled.
    bool keyUp(int key) override;

private:
    void showName() const;

    std::string m_name;
};
