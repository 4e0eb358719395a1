// The demonstration screen of the sample data, run by the application on the
// headless host with scripted mouse messages and drawn through the software
// renderer, compared at four moments with its stored pictures: untouched;
// after a click on the sound check box, with the pointer on the play button;
// with the play button held down, whose action has spawned a burst and a
// points splat; and after the release, with the pointer on the credits text
// button. The bubbles and the sparkles around the play button move on
// between them.
#include "support/GoldenFrame.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Splat.h"
#include "engine/ui/SplatFactory.h"
#include "host/CRuntime.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Screen points of the widgets: the panel group stands at (40, 110) and its
// 28 x 28 sound box at (20, 70) in it; the menu group at (360, 110), the
// play button centred on (120, 20) in it and the credits text centred on
// (120, 150).
constexpr std::int16_t soundBoxX = 74, soundBoxY = 194;
constexpr std::int16_t playX = 480, playY = 130;
constexpr std::int16_t creditsX = 480, creditsY = 260;

// The updates at which a picture is taken, 30 frames a second of 0.033 s.
// Update k holds the picture drawn by frame k - 1, and the mouse messages it
// sends reach the window before update k + 1. So the hover picture comes 9
// updates (0.3 s, past the 0.2 s growth) after the pointer came onto the
// play button, the pressed one 8 updates (0.26 s, near half the burst's
// life) after the press, and the last 2 updates (0.07 s, a third of the
// shrinking) after the pointer left the play button.
constexpr std::size_t normalAt = 8, hoverAt = 18, pressedAt = 27, creditsAt = 30;

// Spawns the splats when the play button's action arrives.
class SplatOnPlay : public ActionListener {
public:
    void onAction(std::string action) override
    {
        actions.push_back(action);
        if (action != "play")
            return;
        factory->spawn("burst", playX, playY);
        if (Splat* points = factory->spawn("points", playX, playY - 40))
            points->setText("+500");
    }

    SplatFactory* factory = nullptr;
    std::vector<std::string> actions;
};

// What the test reads of the screen at each picture.
struct Moment {
    host::BackBuffer picture;
    std::string hovered; // the name of the object under the pointer
    int playFrame = -1;
    int playScaleState = -1;
    bool playPressed = false;
    bool soundChecked = false;
    std::size_t sparkles = 0;
    std::size_t splats = 0;
};

class DemoScreenRun {
public:
    explicit DemoScreenRun(HeadlessHost& host)
        : m_host(host)
    {
        m_game->onInit = [this] { build(*m_game->engine); };
        m_game->onUpdate = [this](ScriptedGame& g) { step(g); };
    }

    int run()
    {
        setNextGame(m_game.get());
        const int result = runApplication(nullptr);
        setNextGame(nullptr);
        return result;
    }

    bool loaded() const { return m_loaded; }

    std::vector<Moment> moments;
    SplatOnPlay listener;

private:
    void build(Engine& engine)
    {
        // The layout's warm-up and every emission draw from the generator.
        host::srand(20261218);
        Window& root = *engine.getWindow();
        m_screen = new ScreenLayout;
        root.addChild(m_screen.get());
        m_loaded = m_screen->load("config\\demoScreen.xml");
        m_factory = new SplatFactory;
        root.addChild(m_factory.get());
        m_factory->load("config\\demoSplats.xml");
        listener.factory = m_factory.get();
        m_screen->setListener(&listener);
    }

    // Queued for the loop to hand to the window before the next frame.
    void send(host::MessageType type, std::int16_t x, std::int16_t y)
    {
        host::Message message { type, HeadlessHost::windowId };
        message.x = x;
        message.y = y;
        m_host.events.schedule(m_host.clock.ticks() + 1, message);
    }

    void step(ScriptedGame& g)
    {
        const std::size_t frame = g.frames.size();
        if (frame == normalAt || frame == hoverAt || frame == pressedAt || frame == creditsAt)
            record();
        if (frame == normalAt) {
            send(host::MessageType::MouseMove, soundBoxX, soundBoxY);
            send(host::MessageType::LeftButtonDown, soundBoxX, soundBoxY);
            send(host::MessageType::LeftButtonUp, soundBoxX, soundBoxY);
            send(host::MessageType::MouseMove, playX, playY);
        } else if (frame == hoverAt) {
            send(host::MessageType::LeftButtonDown, playX, playY);
        } else if (frame == pressedAt) {
            send(host::MessageType::LeftButtonUp, playX, playY);
            send(host::MessageType::MouseMove, creditsX, creditsY);
        } else if (frame == creditsAt) {
            g.engine->quit(0);
        }
    }

    void record()
    {
        Moment m;
        m.picture = m_host.display.screen();
        if (SceneObject* hovered = m_game->engine->getWindow()->getHovered())
            m.hovered = hovered->getName();
        if (auto* play = dynamic_cast<ImageButton*>(m_screen->findChild("play"))) {
            m.playFrame = play->shownFrame();
            m.playScaleState = play->scaleState();
            m.playPressed = play->isPressed();
        }
        if (auto* sound = dynamic_cast<CheckBox*>(m_screen->findChild("soundCheck")))
            m.soundChecked = sound->isChecked();
        if (auto* sparkles = dynamic_cast<ParticleSystem*>(m_game->engine->findObjectByName("playSparkles")))
            m.sparkles = sparkles->streamAt(0)->childCount();
        m.splats = m_factory->childCount();
        moments.push_back(std::move(m));
    }

    HeadlessHost& m_host;
    engine::RefPtr<ScriptedGame> m_game = new ScriptedGame;
    engine::RefPtr<ScreenLayout> m_screen;
    engine::RefPtr<SplatFactory> m_factory;
    bool m_loaded = false;
};

TEST(DemoScreenGolden, ButtonStatesParticlesAndSplatsMatchTheStoredPictures)
{
    HeadlessHost host;
    DemoScreenRun screen(host);
    ASSERT_EQ(screen.run(), 0);
    ASSERT_TRUE(screen.loaded());
    ASSERT_EQ(screen.moments.size(), 4u);

    // The click on the box checked it and went to the listener; the press
    // on the play button as well.
    EXPECT_EQ(screen.listener.actions, (std::vector<std::string> { "toggleSound", "play" }));

    const struct {
        const char* golden;
        const char* hovered;
        int playFrame;
        int playScaleState;
        bool playPressed;
        bool soundChecked;
        std::size_t splats;
    } expected[] = {
        { "platform/golden/demoScreenNormal.png", "", ImageButton::UpFrame, Button::AtUp, false, false, 0 },
        { "platform/golden/demoScreenHover.png", "play", ImageButton::OverFrame, Button::AtOver, false, true,
            0 },
        { "platform/golden/demoScreenPressed.png", "play", ImageButton::DownFrame, Button::AtOver, true, true,
            2 },
        { "platform/golden/demoScreenCredits.png", "credits", ImageButton::UpFrame, Button::Shrinking, false,
            true, 2 },
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Moment& m = screen.moments[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.golden);
        EXPECT_EQ(m.hovered, e.hovered);
        EXPECT_EQ(m.playFrame, e.playFrame);
        EXPECT_EQ(m.playScaleState, e.playScaleState);
        EXPECT_EQ(m.playPressed, e.playPressed);
        EXPECT_EQ(m.soundChecked, e.soundChecked);
        EXPECT_EQ(m.splats, e.splats);
        EXPECT_GT(m.sparkles, 0u) << "sparkles around the play button";
        EXPECT_TRUE(matchesGolden(m.picture, e.golden));
    }
}

} // namespace
