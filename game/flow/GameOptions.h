// The user's settings: sound effects, music, full screen, tool-tips, the name
// first offered in the high-score name entry and the mouse sensitivity. Read
// from the options file at start, shown on the options screen and written
// back at exit and after a high-score name is entered.
#pragma once

#include <string>

class ScreenLayout;
class SoundManager;

// A plain record: the game reads the flags and the name as they are.
struct GameOptions {
    // The sensitivities run from 0 (slowest) to this.
    static constexpr int maxMouseSensitivity = 3;

    bool fullScreen = true;
    bool music = true; // the music volume category on
    bool sound = true; // the sound-effect volume category on
    bool toolTips = true; // the stage's tool-tips and the pause hint
    std::string defaultScoreName;
    int mouseSensitivity = 1;

    void setFullScreen(bool on) { fullScreen = on; }
    void setMusic(bool on) { music = on; }
    void setSound(bool on) { sound = on; }
    void setToolTips(bool on) { toolTips = on; }
    void setDefaultScoreName(const std::string& name) { defaultScoreName = name; }
    // Clamped to 0..maxMouseSensitivity.
    void setMouseSensitivity(int sensitivity);

    // What the player fish multiplies its mouse speed by: 0.8, 1.1, 1.3 or
    // 1.55 for sensitivities 0 to 3. Any other sensitivity is first put back
    // to 1 and gives 1.0.
    float mouseSpeedFactor();

    // Reads the file when it exists. A file that breaks off keeps what was
    // read before the break. One that does not parse, or that cannot be
    // read (see host::openUserFile), is first moved to the path + ".bad",
    // replacing an older one, and one line on standard error says so; when
    // it cannot be moved there, the line says that too and saves write
    // nothing for the rest of the run.
    void load(const std::string& path);
    // Replaces the file with the options, whole or not at all; a file that
    // cannot be written is skipped, said in one line on standard error.
    void save(const std::string& path) const;
    // The file's text as save writes it.
    std::string fileText() const;

    // Shows the options on the options screen: its check boxes "soundCheck",
    // "musicCheck", "fullScreenCheck" and "toolTipsCheck", and the four
    // sensitivity boxes "Mouse1" to "Mouse4", exactly one checked. Without a
    // sound system "soundErrorText" is shown and the sound and music boxes
    // are unchecked and disabled; with one it is hidden. A child the screen
    // lacks, or one of another kind, is left out.
    void bindToScreen(ScreenLayout& screen, const SoundManager* soundSystem) const;

private:
    void keepAside(const std::string& path, const std::string& why);

    bool m_keepFile = false; // load could neither read the file nor move it aside
};
