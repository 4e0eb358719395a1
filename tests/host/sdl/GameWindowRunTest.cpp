// The real game played in a real X window, in real time, by the game driver:
// its pointer moves warp the real pointer, its buttons and keys go into
// SDL's queue as a person's would, and SDL's disk driver records what is
// heard. The whole game's route (support/WholeGameRoute.h), with the
// options and the high scores on the way: from the intro through the menus,
// a first stage played to its goal and a second one quit, to the name entry
// and the quit. The window of each
// screen on the way is read back, written into the build folder's test-out/
// as a picture to look at, and must equal the back buffer it was drawn from.
#include "XDisplay.h"

#include "game/flow/InGameFolder.h"

#include "engine/core/Engine.h"
#include "game/fish/GameFiles.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/ScoreTable.h"
#include "game/flow/app/GameApp.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageMgr.h"
#include "game/flow/stage/StageStartScreen.h"
#include "host/Cursor.h"
#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlKeys.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"

#include "support/DriverSteps.h"
#include "support/GameDriver.h"
#include "support/HeadlessApplication.h"
#include "support/MissWatch.h"
#include "support/TestOut.h"
#include "support/WholeGameRoute.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The key SDL reports for a virtual-key code: the first scancode that the
// SDL back end reads as that code.
SDL_Keysym keysymOf(int code)
{
    for (int scancode = SDL_SCANCODE_A; scancode < SDL_NUM_SCANCODES; ++scancode) {
        SDL_Keysym key {};
        key.scancode = static_cast<SDL_Scancode>(scancode);
        key.sym = SDL_GetKeyFromScancode(key.scancode);
        if (host::virtualKeyOf(key) == code)
            return key;
    }
    ADD_FAILURE() << "no SDL key gives the virtual-key code " << code;
    return SDL_Keysym {};
}

// The game's event pump as the driver finds it: buttons and keys it posts
// go into SDL's queue as SDL events, for the SDL back end to translate as
// it does a person's; all else is the SDL pump's own.
class SdlInputRoute : public host::EventPump {
public:
    explicit SdlInputRoute(host::SdlEvents& events)
        : m_events(events)
    {
    }

    bool peek(host::Message& message) override { return m_events.peek(message); }
    bool get(host::Message& message) override { return m_events.get(message); }
    void postQuit(int code) override { m_events.postQuit(code); }
    void wait(unsigned milliseconds) override { m_events.wait(milliseconds); }

    void post(const host::Message& message) override
    {
        using host::MessageType;
        SDL_Event event {};
        switch (message.type) {
        case MessageType::LeftButtonDown:
        case MessageType::LeftButtonUp:
        case MessageType::RightButtonDown:
        case MessageType::RightButtonUp: {
            const bool down
                = message.type == MessageType::LeftButtonDown || message.type == MessageType::RightButtonDown;
            const bool left
                = message.type == MessageType::LeftButtonDown || message.type == MessageType::LeftButtonUp;
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = static_cast<Uint32>(message.window);
            event.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = message.x;
            event.button.y = message.y;
            break;
        }
        case MessageType::KeyDown:
        case MessageType::KeyUp:
            event.type = message.type == MessageType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = static_cast<Uint32>(message.window);
            event.key.state = message.type == MessageType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym = keysymOf(message.code);
            break;
        default:
            m_events.post(message);
            return;
        }
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

private:
    host::SdlEvents& m_events;
};

// What the window showed last, read back from it, and the back buffer it
// was drawn from: equal in blue, green and red.
struct Picture {
    std::string name;
    host::BackBuffer window;
    long differing = -1;
};

Picture readBack(host::SdlDisplayDevice& display, const std::string& name)
{
    Picture picture { name, display.windowPixels() };
    host::LockedBuffer locked;
    const int width = picture.window.width();
    const int height = picture.window.height();
    if (width == 0 || !display.lock(host::Rect { 0, 0, width, height }, locked))
        return picture;
    picture.differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.differing
                += (locked.pixels[y * locked.pitch + x] & 0xffffff) != (picture.window.row(y)[x] & 0xffffff);
    display.unlock();
    return picture;
}

// The stereo 16-bit mix SDL's disk driver writes.
class Recording {
public:
    explicit Recording(std::string path)
        : m_path(std::move(path))
    {
    }
    // Sample frames written so far.
    std::size_t frames() const
    {
        std::error_code error;
        const auto bytes = fs::file_size(m_path, error);
        return error ? 0 : static_cast<std::size_t>(bytes / 4);
    }
    // Root mean square of both channels over the frames [from, to).
    double rms(std::size_t from, std::size_t to) const
    {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * 4));
        std::vector<std::int16_t> samples(2 * (to > from ? to - from : 0));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
        double sum = 0;
        for (std::int16_t s : samples)
            sum += double(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A stretch of the recording, in sample frames.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
    double seconds() const { return to > from ? double(to - from) / 44100 : 0.0; }
};

// The left button pressed or let go where the pointer is (the driver's
// clicks go to buttons).
void pressLeftButton(bool down)
{
    Engine* engine = Engine::instance();
    const host::Point at = engine->getCursor()->position(engine->getHwnd());
    host::services().events->post(host::mouseMessage(
        down ? host::MessageType::LeftButtonDown : host::MessageType::LeftButtonUp, engine->getHwnd(), at));
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Real time: a run still short of its last step after this many frames
// (some two minutes at the game's 30 a second) is stuck.
constexpr int maxFrames = 3600;

} // namespace

TEST(GameWindowRun, PlaysFromTheIntroToTheQuitInARealWindowWithSound)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    const auto started = std::chrono::steady_clock::now();
    InGameFolder in;
    const TempDir& folder = in.folder.dir;
    // A fresh folder: the user files are the test's alone.
    for (const char* file :
        { "config/gameOptions.xml", "config/scoreNormal.dat", "config/scoreTimed.dat", "crashInfo.dmp" })
        fs::remove(folder.file(file));
    folder.write("config/gameOptions.xml",
        "<gameOptions> \n\t<options soundEnabled=\"true\" musicEnabled=\"true\" fullScreenEnabled=\"false\" "
        "toolTipsEnabled=\"true\" defaultScoreName=\"\" mouseSensitivity=\"1\" />\n</gameOptions>");
    // Ten low scores, so that the session's score has a place on the table.
    ScoreTable tens;
    for (int i = 0; i < ScoreTable::maxEntries; ++i)
        tens.insert("Ten", 10);
    tens.markLoaded();
    tens.save(gamefiles::normalScores);

    const Recording recording(folder.file("mix.raw"));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.path().c_str(), 1);
    MissWatch watch;
    std::vector<Picture> pictures;
    Span menu, play;
    std::vector<std::string> states;
    int endFrame = 0;
    {
        host::SdlServices sdl;
        ASSERT_NE(host::services().audio, nullptr) << "SDL's disk audio driver did not open";
        SdlInputRoute route(sdl.events());
        host::services().events = &route;
        host::SdlDisplayDevice& display = sdl.display();
        display.setReadBack(true);

        engine::RefPtr<GameApp> app = new GameApp;
        engine::RefPtr<GameDriver> driver = new GameDriver(*app, *app);
        const auto stageState
            = [&app] { return app->gameStage() ? app->gameStage()->state() : StageState::loading; };
        // The picture of the frame drawn last.
        const auto picture = [&](const std::string& name) {
            return once([&, name](GameDriver&) { pictures.push_back(readBack(display, name)); });
        };
        // Each screen is pictured once its fade-in is surely over.
        const int fadeFrames = 12;
        RouteStops stops;
        stops.intro = {
            until([&] {
                return app->state() == GameAppState::intro && GameDriver::showing(app->publisherSplash());
            }),
            waitFrames(fadeFrames),
            picture("splash"),
        };
        stops.mainMenu = {
            once([&](GameDriver&) { menu.from = recording.frames(); }),
            waitFrames(fadeFrames),
            picture("main-menu"),
            click("optionsBtn"),
            until([&] { return GameDriver::showing(app->optionsScreen()); }),
            // The fastest mouse: the player swims fastest, and the first
            // stage's goal comes soonest.
            click("Mouse4"),
            waitFrames(fadeFrames),
            picture("options"),
            click("optionsDone"),
            until([&] { return !GameDriver::showing(app->optionsScreen()); }),
            click("highScoresBtn"),
            until([&] { return GameDriver::showing(app->highScoreScreen()); }),
            waitFrames(fadeFrames),
            picture("high-scores"),
            click("done"),
            until([&] { return !GameDriver::showing(app->highScoreScreen()); }),
            once([&](GameDriver&) { menu.to = recording.frames(); }),
        };
        stops.loadMap = { waitFrames(fadeFrames), picture("load-map") };
        stops.startScreen = { waitFrames(fadeFrames), picture("start-screen") };
        stops.play = {
            once([&](GameDriver&) { play.from = recording.frames(); }),
            waitFrames(90),
            picture("play"),
            // A poisoned player is clicked free, as a person would: each
            // press takes a little off the poison.
            [&](GameDriver& d) {
                if (d.player() && d.player()->poisonTime() > 0.0f)
                    pressLeftButton(d.frame() % 2 == 0);
                return stageState() == StageState::results;
            },
            once([&](GameDriver&) {
                pressLeftButton(false);
                play.to = recording.frames();
            }),
            // The letters are in place and not yet popped.
            waitFrames(45),
            picture("result-words"),
        };
        stops.countedOut = { waitFrames(fadeFrames), picture("complete-screen") };
        stops.nameEntry = { waitFrames(fadeFrames), picture("name-entry") };
        stops.backAtMenu = { waitFrames(fadeFrames) };
        std::vector<DriverStep> steps = wholeGameRoute(*app, std::move(stops));
        // The game ends the run itself.
        steps.push_back([](GameDriver&) { return false; });
        std::size_t next = 0;
        driver->onFrame = [&](GameDriver& d) {
            while (next < steps.size() && steps[next](d))
                ++next;
            if (endFrame || d.frame() < maxFrames)
                return;
            ADD_FAILURE() << "step " << next << " not done at frame " << d.frame() << ", game state "
                          << static_cast<int>(app->state()) << ", stage state "
                          << static_cast<int>(stageState());
            endFrame = d.frame();
            Engine::instance()->quit(1);
        };
        setNextGame(driver.get());
        EXPECT_EQ(runApplication(nullptr), 0);
        setNextGame(nullptr);
        if (!endFrame)
            endFrame = driver->frame();
        host::services().events = &sdl.events();
    }
    // The name typed at SDL's keys went onto the table and into the
    // options, which still say windowed; nothing crashed.
    ScoreTable normal;
    normal.load(gamefiles::normalScores);
    EXPECT_EQ(normal.nameAt(0), "TESTER");
    const std::string options = folder.read("config/gameOptions.xml");
    EXPECT_NE(options.find("fullScreenEnabled=\"false\""), std::string::npos) << options;
    EXPECT_NE(options.find("defaultScoreName=\"TESTER\""), std::string::npos) << options;
    EXPECT_FALSE(fs::exists(folder.file("crashInfo.dmp")));
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    EXPECT_EQ(watch.misses, std::vector<std::string> {});
    std::vector<std::string> names;
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        names.push_back(p.name);
        EXPECT_EQ(p.window.width(), 640);
        EXPECT_EQ(p.window.height(), 480);
        EXPECT_EQ(p.differing, 0) << "pixels of the window differ from the back buffer";
        EXPECT_TRUE(host::writePng(testOutFile("game-window-" + p.name + ".png"), p.window));
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "splash", "main-menu", "options", "high-scores", "load-map",
            "start-screen", "play", "result-words", "complete-screen", "name-entry" }));
    // The menu music plays under the menus, the stage's music and sounds
    // under play: well above the dither of silence.
    const double menuRms = recording.rms(menu.from, menu.to);
    const double playRms = recording.rms(play.from, play.to);
    EXPECT_GT(menu.seconds(), 0.5);
    EXPECT_GT(play.seconds(), 5.0);
    EXPECT_GT(menuRms, 100.0);
    EXPECT_GT(playRms, 100.0);
    std::printf("game window run: %d frames, %.1f s; menu %.1f s at RMS %.0f, play %.1f s at RMS %.0f\n",
        endFrame, secondsSince(started), menu.seconds(), menuRms, play.seconds(), playRms);
}
