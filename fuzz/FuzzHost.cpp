#include "fuzz/FuzzHost.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "engine/core/UpdateContext.h"
#include "host/CRuntime.h"
#include "host/Files.h"
#include "host/Services.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {

void enterDataCopy()
{
    // Removed with everything in it at exit.
    static const TempDir copy;
    // The data the build folder holds: the sample data, the generated
    // resources and the fuzzers' own small files.
    for (const char* folder : { "config", "resources", "fuzzdata" }) {
        const fs::path from = fs::path(QZ_BUILD_DIR) / folder;
        if (fs::exists(from))
            fs::copy(from, copy.file(folder), fs::copy_options::recursive);
    }
    fs::current_path(copy.path());
}

std::string writeInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = host::openFile(path, "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

void readImageEveryWay(const char* extension, const std::uint8_t* data, std::size_t size)
{
    // fuzzdata holds image16.png, image16.jpg and mask16.png, 16 x 16 each.
    static const bool folders = [] {
        for (const char* folder : { "in/alone", "in/masked", "in/mask" })
            fs::create_directories(folder);
        fs::copy_file("fuzzdata/mask16.png", "in/masked/_image.png");
        fs::copy_file("fuzzdata/image16.png", "in/mask/image.png");
        fs::copy_file("fuzzdata/image16.jpg", "in/mask/image.jpg");
        return true;
    }();
    (void)folders;
    const std::string name = std::string("image") + extension;
    std::vector<std::string> paths
        = { writeInput("in\\alone\\" + name, data, size), writeInput("in\\masked\\" + name, data, size) };
    // A mask is always a PNG file.
    if (name == "image.png") {
        writeInput("in\\mask\\_image.png", data, size);
        paths.push_back("in\\mask\\image.png");
        paths.push_back("in\\mask\\image.jpg");
    }
    for (const std::string& path : paths) {
        try {
            delete MemorySurface::fromFile(path);
        } catch (const engine::Exception&) {
        }
    }
}

namespace {

    MemorySurface* readScreen() { return MemorySurface::fromFile("resources\\backgrounds\\reef.jpg"); }

    MemorySurface& screenPicture()
    {
        static const engine::RefPtr<MemorySurface> picture = readScreen();
        return *picture;
    }

    // Puts the screen back as it was read: what one input drew must not show
    // under the next one's blits.
    void clearScreen()
    {
        static const engine::RefPtr<MemorySurface> asRead = readScreen();
        const LockedPixels from = *asRead->lockAll();
        const LockedPixels to = *screenPicture().lockAll();
        std::copy(from.pixels, from.pixels + static_cast<std::size_t>(from.pitch) * from.height, to.pixels);
        asRead->unlock();
        screenPicture().unlock();
    }

} // namespace

SurfaceBase* screen() { return &screenPicture(); }

void drawEveryGlyph(Font* font)
{
    char text[256];
    for (int i = 0; i < 255; ++i)
        text[i] = static_cast<char>(i + 1);
    text[255] = 0;
    DDrawGraphics canvas(screen());
    canvas.setFont(font);
    canvas.setTranslate(-20.0f, 100.0f);
    canvas.drawText(text);
    canvas.setXAlign(1);
    canvas.setYAlign(2);
    canvas.setTranslate(320.0f, 470.0f);
    canvas.drawText(text + 32);
}

void runFrames(Session& session, SceneObject* scene, int frames)
{
    for (int i = 0; i < frames; ++i) {
        UpdateContext context { 0.0f, 0.0f, 0.033f };
        scene->update(context);
        scene->computeBounds();
        DDrawGraphics canvas(screen());
        scene->applyRenderState(canvas);
        scene->draw(canvas);
        session.playFrame();
    }
}

Session::Session()
{
    // What a fresh process starts with, so that an input gives the same
    // outcome alone as after any other: the random draws from the
    // generator's first state, the screen as read and no blit statistics.
    host::srand(1);
    clearScreen();
    resetBlitStats();
    host::services().clock = &clock;
    host::services().audio = &device;
    m_sound = createSoundSystem();
    engine.setSoundSystem(m_sound);
}

Session::~Session()
{
    if (m_sound)
        m_sound->unloadUnused();
    engine.setSoundSystem(nullptr);
    delete m_sound;
    host::services().audio = nullptr;
    host::services().clock = nullptr;
}

void Session::playFrame()
{
    device.advance(1470);
    clock.advance(33);
    if (m_sound)
        m_sound->updateAll(33);
}

} // namespace fuzz
