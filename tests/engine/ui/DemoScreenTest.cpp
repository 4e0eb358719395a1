// The demonstration screen of the sample data, read from the working
// directory with the generated images and fonts.
#include "engine/ui/UiDoubles.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLabel.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dynamic_cast of a null pointer gives null, so a name that is not found counts as the wrong
// kind and fails the check without a crash.
template <class T> bool is(SceneObject* object) { return dynamic_cast<T*>(object) != nullptr; }

TEST(DemoScreen, LoadsWholeWithEveryNamedObject)
{
    // The engine gets a loader that reads image files, because the button bounds checked at the
    // end depend on the size of the image.
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    // The remaining checks all look into the loaded screen, so a failed load ends the test here.
    ASSERT_TRUE(screen->load("config\\demoScreen.xml"));

    const struct {
        const char* name;
        // A pointer to an instance of the template carries the expected type as plain data in the
        // table.
        bool (*isKind)(SceneObject*);
    } expected[] = {
        { "background", &is<ImageSprite> },
        { "title", &is<TextLabel> },
        { "panel", &is<FadeContainer> },
        { "soundCheck", &is<CheckBox> },
        { "musicCheck", &is<CheckBox> },
        { "play", &is<ImageButton> },
        { "scores", &is<ImageButton> },
        { "credits", &is<TextButton> },
        { "quit", &is<TextButton> },
        { "hint", &is<FadeContainer> },
    };
    for (const auto& e : expected)
        EXPECT_TRUE(e.isKind(screen->findChild(e.name))) << e.name;
    EXPECT_EQ(dynamic_cast<TextLabel*>(screen->findChild("panelTitle"))->getText(), "Settings");
    // The particle effects are looked up through the engine and not through the screen. A stream
    // count above zero shows that each effect got content and not just a name.
    for (const char* name : { "ventBubbles", "playSparkles" }) {
        auto* effect = dynamic_cast<ParticleSystem*>(engine.findObjectByName(name));
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_GT(effect->streamCount(), 0u) << name;
    }

    auto* play = dynamic_cast<ImageButton*>(screen->findChild("play"));
    ASSERT_NE(play, nullptr);
    // Bounds are brought up to date first. Then 120 - 80 = 40 and 120 + 80 = 200 across, 20 - 20 =
    // 0 and 20 + 20 = 40 down.
    screen->computeBounds();
    EXPECT_EQ(text(play->getBounds()), "40,0,200,40") << "a 160 x 40 button centred on (120, 20)";
}

TEST(DemoScreen, EveryFileItNamesExists)
{
    // Sounds are not loaded without a sound system, so their files are
    // checked here.
    for (const char* path : { "resources\\sounds\\mouseOver.wav", "resources\\sounds\\mouseDown.wav",
             "resources\\sounds\\click.wav" })
        EXPECT_TRUE(host::fileExists(path)) << path;
}

} // namespace
