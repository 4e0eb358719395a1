// The application object for code that runs without the platform's
// application, in tests and fuzz targets: no window, no frame loop (no frame
// statistics, quit does nothing), a log that prints nothing and a full-screen
// flag that only remembers. Every image load is noted in `loads` and made by
// `images` (MemorySurface::fromFile reads files through the game's readers);
// without one, loading fails as the engine's own does.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class StubEngine : public Engine {
public:
    using ImageMaker = std::function<Surface*(const std::string& path)>;

    explicit StubEngine(ImageMaker images = {})
        : images(std::move(images))
    {
    }

    void setFullScreen(bool on) override { m_fullScreen = on; }
    bool isFullScreen() override { return m_fullScreen; }
    Window* getWindow() override { return nullptr; }
    host::WindowHandle getHwnd() override { return 0; }
    void* getInstance() override { return nullptr; }
    Surface* loadImage(const std::string& path) override
    {
        loads.push_back(path);
        return images ? images(path) : Engine::loadImage(path);
    }
    void log(const char*, ...) override { }
    float frameWorkSeconds() override { return 0.0f; }
    float framesPerSecond() override { return 0.0f; }
    std::int64_t fillRate() override { return 0; }
    void quit(int) override { }

    ImageMaker images;
    std::vector<std::string> loads;

private:
    bool m_fullScreen = false;
};
