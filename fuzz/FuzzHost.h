// What every fuzz target shares: a private copy of the sample data to read
// from, and one fresh game session per input (an engine with empty caches
// and name registry, the headless clock and a fake audio device with a sound
// system on it, the random draws from their first state and the screen as
// read), so that nothing one input leaves behind reaches the next.
#pragma once

#include "host/headless/FakeAudioDevice.h"
#include "host/headless/FakeClock.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Font;
class SceneObject;
class SoundManager;
class SurfaceBase;

namespace fuzz {

// Copies the data folders into a fresh temporary folder, makes it the
// working directory and removes it at exit. Called once, from
// LLVMFuzzerInitialize (FuzzInit.cpp, linked into every target).
void enterDataCopy();

// Writes the input into the working directory under the relative path (the
// way the game names files: backslashes allowed) and gives that path back.
std::string writeInput(const std::string& path, const std::uint8_t* data, std::size_t size);

// Reads the input as an image with the extension (".png" or ".jpg") alone
// and with a good mask beside it; a PNG also as the mask of a good PNG and
// of a good JPEG image.
// Every load uses the real readers; a refused file is an engine::Exception.
void readImageEveryWay(const char* extension, const std::uint8_t* data, std::size_t size);

// A 640 x 480 screen for the targets to draw into, the same for the whole
// run; each session starts it afresh from the picture it was read from.
SurfaceBase* screen();

// Draws every character code of the font through the software renderer.
void drawEveryGlyph(Font* font);

// Runs frames of the scene as the frame loop does: update, bounds, drawing
// into the screen, and the sound update.
void runFrames(class Session& session, SceneObject* scene, int frames);

// Lives for one input. Its start sets host::rand back to the state a fresh
// process has, puts the screen back as it was read and the blit statistics
// to 0; its end unloads every sound source, drops the cached images and
// fonts and the registered names, and takes the services away.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SoundManager* sound() { return m_sound; }
    // Advances the fake device and then the sound system by one 33 ms frame.
    void playFrame();

    host::FakeClock clock { 1000 };
    host::FakeAudioDevice device;
    StubEngine engine {
        MemorySurface::fromFile
    }; // images through the real readers, nothing else of the platform

private:
    SoundManager* m_sound = nullptr;
};

} // namespace fuzz
