// A headless run of the real game in a fresh copy of the build folder's
// data: the application shell's own loop on the fake clock, with the test's
// steps run after the game's update of every frame. Each step is called
// frame after frame until it says it is done, then the next one takes over;
// once the last is done the run quits.
#pragma once

#include "support/GameFolder.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/ui/ScreenLayout.h"
#include "game/flow/app/GameApp.h"
#include "game/flow/stage/StageMgr.h"
#include "game/flow/stage/StageStartScreen.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The game with a probe after its update.
class ProbedGame : public GameApp {
public:
    void update(UpdateContext& context) override
    {
        if (beforeFrame)
            beforeFrame();
        GameApp::update(context);
        ++frame;
        lastDt = context.dt;
        if (onFrame)
            onFrame();
    }

    int frame = 0;
    float lastDt = 0.0f;
    std::function<void()> beforeFrame, onFrame;
};

// The working directory for as long as it lives.
class InFolder {
public:
    explicit InFolder(const std::string& folder)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

class GameAppRun {
public:
    // One step: true when it is done.
    using Step = std::function<bool(ProbedGame&)>;

    // Made in the build folder. A run without sound takes the audio device
    // away before the game starts.
    explicit GameAppRun(bool withSound = true)
    {
        if (!withSound)
            host::services().audio = nullptr;
    }

    // The file's bytes in the game folder, or "missing".
    std::string bytes(const std::string& path) const
    {
        std::FILE* file = std::fopen((folder.dir.path() + "/" + path).c_str(), "rb");
        if (!file)
            return "missing";
        std::string text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
        return text;
    }
    void write(const std::string& path, const std::string& text) const
    {
        std::FILE* file = std::fopen((folder.dir.path() + "/" + path).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // Runs the steps; the exit code. A run that has not finished its steps
    // after maxFrames fails the test and quits.
    int run(std::vector<Step> steps, int maxFrames = 3000)
    {
        InFolder in(folder.dir.path());
        std::size_t next = 0;
        game->onFrame = [&] {
            while (next < steps.size() && steps[next](*game))
                ++next;
            if (next == steps.size()) {
                Engine::instance()->quit(0);
            } else if (game->frame >= maxFrames) {
                ADD_FAILURE() << "step " << next << " not done after " << maxFrames << " frames";
                Engine::instance()->quit(0);
                next = steps.size();
            }
        };
        setNextGame(game.get());
        const int code = runApplication(nullptr);
        setNextGame(nullptr);
        return code;
    }

    // The ticks of the next frame's messages.
    std::uint32_t soon() const { return host.clock.ticks() + 1; }

    HeadlessHost host;
    GameFolder folder;
    engine::RefPtr<ProbedGame> game = new ProbedGame;
};

// Steps most runs share.
namespace steps {

// Waits for the state.
inline GameAppRun::Step until(GameAppState state)
{
    return [state](ProbedGame& game) { return game.state() == state; };
}

// Runs once.
inline GameAppRun::Step now(std::function<void(ProbedGame&)> what)
{
    return [what](ProbedGame& game) {
        what(game);
        return true;
    };
}

// Waits the frames.
inline GameAppRun::Step frames(int count)
{
    auto left = std::make_shared<int>(count);
    return [left](ProbedGame&) { return --*left < 0; };
}

// Waits until the game stage shows its start screen.
inline GameAppRun::Step startScreen()
{
    return [](ProbedGame& game) {
        return game.gameStage() && game.gameStage()->state() == StageState::startScreen;
    };
}

// The intro up to the main menu with the logo in.
inline std::vector<GameAppRun::Step> toMainMenu()
{
    return { until(GameAppState::mainMenu),
        [](ProbedGame& game) { return game.logoSlideState() == LogoSlideState::in; } };
}

inline std::vector<GameAppRun::Step> operator+(
    std::vector<GameAppRun::Step> a, std::vector<GameAppRun::Step> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bool childOf(const Group* group, const SceneObject* object)
{
    for (std::size_t i = 0; i < group->childCount(); ++i)
        if (group->childAt(i) == object)
            return true;
    return false;
}

// Into the first stage's start screen, then play.
inline std::vector<GameAppRun::Step> toPlay()
{
    return toMainMenu()
        + std::vector<GameAppRun::Step> {
              now([](ProbedGame& game) { game.onAction("newGame"); }),
              startScreen(),
              // Pressed once it is on the window, as a player could: a hide
              // before the shown popup lands is undone by its fade-in.
              [](ProbedGame& game) { return childOf(game.popupGroup(), game.gameStage()->startScreen()); },
              now([](ProbedGame& game) { game.gameStage()->startScreen()->buttonClicked("stageStart"); }),
              [](ProbedGame& game) { return game.gameStage()->state() == StageState::playing; },
          };
}

// The middle of the named child of the screen, in window pixels (the
// screens lie at the origin).
inline host::Point middleOf(const ScreenLayout* screen, const char* name)
{
    SceneObject* child = screen ? screen->findChild(name) : nullptr;
    if (!child) {
        ADD_FAILURE() << "no child " << name;
        return host::Point { 0, 0 };
    }
    const Rect& b = child->getBounds();
    return host::Point { static_cast<int>((b.left + b.right) / 2), static_cast<int>((b.top + b.bottom) / 2) };
}

// A click on the screen's child: the pointer moves there, the button goes
// down on the next frame and up on the one after.
inline GameAppRun::Step click(
    GameAppRun& run, std::function<const ScreenLayout*(ProbedGame&)> screen, const char* name)
{
    return [&run, screen, name](ProbedGame& game) {
        const host::Point p = middleOf(screen(game), name);
        const std::uint32_t t = run.soon();
        run.host.cursor.scheduleMoveTo(t, HeadlessHost::windowId, p);
        for (auto [type, later] : { std::pair { host::MessageType::LeftButtonDown, 34u },
                 std::pair { host::MessageType::LeftButtonUp, 68u } }) {
            host::Message message { type, HeadlessHost::windowId };
            message.x = static_cast<std::int16_t>(p.x);
            message.y = static_cast<std::int16_t>(p.y);
            run.host.events.schedule(t + later, message);
        }
        return true;
    };
}

} // namespace steps
