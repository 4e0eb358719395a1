// The options reader on any bytes: the options it gives are shown on an
// options screen with and without sound, written and read back, which must
// give the same options but for the tabs and line breaks the reader drops
// from a name.
#include "fuzz/FuzzHost.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"

#include <algorithm>

namespace {

// Compares six fields exactly, the name byte for byte, so a single dropped character counts as a
// difference.
bool same(const GameOptions& a, const GameOptions& b)
{
    return a.sound == b.sound && a.music == b.music && a.fullScreen == b.fullScreen
        && a.toolTips == b.toolTips && a.defaultScoreName == b.defaultScoreName
        && a.mouseSensitivity == b.mouseSensitivity;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared first and so destroyed last: the screen reference below is dropped while the
    // session's engine and sound system still exist.
    fuzz::Session session;
    const std::string path = fuzz::writeInput("config\\gameOptions.xml", data, size);
    GameOptions options;
    options.load(path);
    if (options.mouseSensitivity < 0 || options.mouseSensitivity > GameOptions::maxMouseSensitivity)
        __builtin_trap();

    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    for (const char* name : { "soundCheck", "musicCheck", "fullScreenCheck", "toolTipsCheck", "Mouse1",
             "Mouse2", "Mouse3", "Mouse4" }) {
        CheckBox* box = new CheckBox;
        box->setImages(new MemorySurface, nullptr, new MemorySurface, nullptr);
        screen->addChild(box);
        screen->registerChild(box, name);
    }
    TextLabel* error = new TextLabel;
    screen->addChild(error);
    screen->registerChild(error, "soundErrorText");
    // Kept from before the binding, so that a bindToScreen call that alters any compared option is
    // caught in either pass.
    const GameOptions read = options;
    const SoundManager* const sounds[] = { session.sound(), nullptr };
    for (const SoundManager* sound : sounds) {
        options.bindToScreen(*screen, sound);
        int checked = 0;
        for (const char* name : { "Mouse1", "Mouse2", "Mouse3", "Mouse4" })
            checked += static_cast<CheckBox*>(screen->findChild(name))->isChecked();
        // Exactly one of the four mouse boxes must be checked, whatever sensitivity was read, and
        // the error label must show only in the pass with a null sound.
        if (checked != 1 || error->isVisible() != (sound == nullptr) || !same(options, read))
            __builtin_trap();
    }
    options.mouseSpeedFactor();

    options.save(path);
    GameOptions again;
    // Starts from the opposite sound setting: with true saved, again holds false until load really
    // reads the value, so a load that skips it fails the comparison.
    again.setSound(!options.sound);
    again.load(path);
    GameOptions expected = options;
    std::string& name = expected.defaultScoreName;
    // The reference edits expected itself: a name of A, tab, B must come back as AB.
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }),
        name.end());
    if (!same(again, expected))
        __builtin_trap();
    return 0;
}
