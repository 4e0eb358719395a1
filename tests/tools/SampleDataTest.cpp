// The assembled working directory (the build folder) read with the game's
// own readers: the data validator finds nothing in it, and finds each kind
// of fault in a folder made to hold it; the sample stages, screens and
// facts keep what the game and the sample data promise beyond it.
#include "tools/validate/DataCheck.h"
#include "tools/validate/GameNames.h"

#include "support/ButtonDamages.h"
#include "support/DeepXml.h"
#include "support/FakeGameServices.h"
#include "support/ImageFiles.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include "engine/audio/SoundFileReader.h"
#include "engine/core/Font.h"
#include "engine/core/Rect.h"
#include "engine/core/XmlHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/FishClassRegistry.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/NoGameFlow.h"
#include "game/flow/StageList.h"
#include "game/flow/stage/StageMgr.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

TEST(WorkingDirectory, EveryXmlFileAndEveryFileItNamesLoads)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    DataCheck check;
    const std::vector<std::string> problems = check.run();
    EXPECT_TRUE(problems.empty()) << lines(problems);
    // The screens name pictures, fonts, sounds and included layouts: a check
    // that followed none of them would pass for nothing.
    for (ReferenceKind kind :
        { ReferenceKind::image, ReferenceKind::font, ReferenceKind::sound, ReferenceKind::layout })
        EXPECT_EQ(check.followed().count(kind), 1u) << static_cast<int>(kind);
}

// The stage and screen-saver manifests and the fun facts, read by the game's
// readers: each manifest lists stages, its fish changes take over at one of
// them or after the last, for a fish no stage plays yet; every fact wraps on the stage complete screen, 370
// pixels of its info text font, into at most three lines and none empty.
TEST(WorkingDirectory, ManifestsAndFactsLoadWithTheirReaders)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        StageList list;
        ASSERT_NO_THROW(list.loadManifest(manifest)) << manifest;
        EXPECT_GT(list.stageCount(), 0) << manifest;
        for (int i = 0; i < list.stageCount(); ++i)
            EXPECT_NE(list.stageAt(i).name, "NO NAME") << manifest << " stage " << i;
        for (const FishChange& change : list.fishChanges()) {
            EXPECT_NE(change.name, "NO NAME") << manifest;
            EXPECT_LE(change.firstStage, list.stageCount()) << manifest << " " << change.name;
        }
    }
    StageList game;
    game.loadManifest("config\\stages\\stageManifest.xml");
    EXPECT_NE(game.version(), "NoVersionInfo");

    FunFacts facts;
    ASSERT_TRUE(facts.load("config\\toolTips\\funFacts.xml"));
    // The complete screen shows facts 49 and 50.
    EXPECT_GE(facts.facts().size(), 51u);
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<Font> font = new Font(engine);
    font->load("resources\\menus\\infoText14.xml");
    for (std::size_t i = 0; i < facts.facts().size(); ++i) {
        const std::string wrapped = facts.wrapFact(*font, int(i), 370);
        std::vector<std::string> rows;
        for (std::size_t from = 0;;) {
            const std::size_t end = wrapped.find("\\n", from);
            rows.push_back(wrapped.substr(from, end - from));
            if (end == std::string::npos)
                break;
            from = end + 2;
        }
        EXPECT_NE(facts.facts()[i], "NO FACT") << "fact " << i;
        EXPECT_LE(rows.size(), 3u) << wrapped;
        for (const std::string& row : rows) {
            EXPECT_FALSE(row.empty()) << wrapped;
            EXPECT_LE(font->textWidth(row.c_str()), 370 + font->spaceWidth()) << wrapped;
        }
    }
}

// Every stage the manifests list loads all its steps with the stage manager
// and keeps what the sample stages promise: a saver stage is a menu stage
// with one size level whose fish types all spawn; a game stage has a player
// form of its own (the first the plain one), three or more size levels of
// rising size and scale with prey sized between them, its start and end
// sounds from the gameplay bank and a layered music file of its own;
// oysters and static bubbles are uncounted, and oysters only lie in a
// stage's mid-ground layout. Between them the stages use every element and
// attribute the stage reader reads and every fish class but the Mermaid.
TEST(WorkingDirectory, ManifestStagesLoadAndKeepTheStageRules)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    std::set<std::string> bank;
    for (const DataElement& e : elementsOf("config\\gameplaySounds.xml"))
        if (e.name == "sound")
            bank.insert(attributeOf(e, "name"));

    std::set<std::string> used; // "element.attribute" across the stages
    std::set<std::string> classes;
    std::set<std::string> playerFiles; // the game stages' own
    std::set<std::string> musicFiles; // likewise
    bool firstGameStage = true;
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        const bool saver = std::string(manifest).find("ssManifest") != std::string::npos;
        StageList list;
        list.loadManifest(manifest);
        for (int i = 0; i < list.stageCount(); ++i) {
            const std::string folder = list.stageAt(i).path;
            SCOPED_TRACE(folder);
            ASSERT_TRUE(host::fileExists(folder + "\\stage.xml"));
            {
                StubEngine engine { MemorySurface::fromFile };
                NoGameFlow flow;
                engine::RefPtr<StageMgr> stage = new StageMgr(flow);
                FakeGameServices game { stage.get() };
                EXPECT_NO_THROW({
                    stage->beginLoad(folder);
                    while (!stage->isLoaded())
                        stage->loadStep();
                });
                EXPECT_EQ(stage->stageType() == StageType::menu, saver);
                EXPECT_EQ(stage->startScreen() != nullptr, !saver);
                EXPECT_EQ(stage->completeScreen() != nullptr, !saver);
            }

            std::vector<float> sizes;
            std::vector<float> scales;
            std::vector<float> fishSizes;
            const DataElement* template_ = nullptr; // the enemyFish element the next ones lie in
            bool bandsSpawn = true;
            bool hasMidGround = false;
            const std::vector<DataElement> elements = elementsOf(folder + "\\stage.xml");
            for (const DataElement& e : elements) {
                for (const auto& [name, value] : e.attributes)
                    used.insert(e.name + "." + name);
                if (e.name == "size") {
                    sizes.push_back(XmlHandler::getFloat(e.attributes, "size", 0.0f));
                    scales.push_back(XmlHandler::getFloat(e.attributes, "scale", 0.0f));
                } else if (e.name == "playerFish") {
                    if (!saver) {
                        EXPECT_TRUE(playerFiles.insert(attributeOf(e, "config")).second)
                            << attributeOf(e, "config") << " is another stage's";
                    }
                    if (!saver && firstGameStage) {
                        EXPECT_EQ(attributeOf(e, "config"), "config\\player\\PlayerFish.xml");
                    }
                } else if (e.name == "environment") {
                    hasMidGround = !attributeOf(e, "mgLayout").empty();
                } else if (e.name == "music") {
                    EXPECT_EQ(e.attributes.count("ambientSound"), 1u);
                    const std::string ambient = attributeOf(e, "ambientSound");
                    EXPECT_TRUE(ambient.empty() || endsWithNoCase(ambient, ".wav")) << ambient;
                    if (!saver) {
                        EXPECT_EQ(attributeOf(e, "introSound"), "stageIntro");
                        EXPECT_EQ(attributeOf(e, "outroSound"), "stageOutro");
                        for (const char* sound : { "introSound", "outroSound" })
                            EXPECT_EQ(bank.count(attributeOf(e, sound)), 1u) << sound;
                        const std::string music = attributeOf(e, "gameMusic");
                        EXPECT_TRUE(musicFiles.insert(music).second) << music << " is another stage's";
                        const std::vector<DataElement> layers = elementsOf(music);
                        EXPECT_GE(std::count_if(layers.begin(), layers.end(),
                                      [](const DataElement& l) { return l.name == "musicLayer"; }),
                            2)
                            << music;
                    }
                } else if (e.name == "enemyFish") {
                    template_ = &e;
                    for (const DataElement& f : elementsOf(attributeOf(e, "template")))
                        if (f.name == "fish") {
                            classes.insert(attributeOf(f, "class"));
                            fishSizes.push_back(XmlHandler::getFloat(f.attributes, "size", 0.0f));
                            if (attributeOf(f, "class") == "Oyster") {
                                EXPECT_EQ(attributeOf(e, "mode"), "uncounted") << "an oyster";
                            }
                        }
                } else if (template_ && e.depth > 1
                    && elements[static_cast<std::size_t>(e.parent)].name == "enemyFish") {
                    const std::string path = attributeOf(*template_, "template");
                    const bool oyster = path.find("Oyster") != std::string::npos;
                    if (e.name == "staticSpawn" && path.find("BonusBubble") != std::string::npos) {
                        EXPECT_EQ(attributeOf(*template_, "mode"), "uncounted") << "a static bubble";
                    }
                    if (e.name == "staticSpawn" && oyster) {
                        EXPECT_TRUE(hasMidGround) << "an oyster without a mid-ground layout";
                    }
                    if (e.name == "spawnInfo") {
                        const int count = XmlHandler::getInt(e.attributes, "maxCount", 0);
                        EXPECT_FALSE(oyster && count > 0) << "an oyster spawned by a band";
                        bandsSpawn = bandsSpawn && (!saver || count > 0);
                    }
                }
            }
            EXPECT_EQ(classes.count("Mermaid"), 0u);
            if (saver) {
                EXPECT_EQ(sizes.size(), 1u);
                EXPECT_TRUE(bandsSpawn) << "a saver stage's type without fish";
                continue;
            }
            firstGameStage = false;
            ASSERT_GE(sizes.size(), 3u);
            for (std::size_t level = 1; level < sizes.size(); ++level) {
                EXPECT_GT(sizes[level], sizes[level - 1]) << "level " << level;
                EXPECT_GT(scales[level], scales[level - 1]) << "level " << level;
            }
            EXPECT_TRUE(std::any_of(fishSizes.begin(), fishSizes.end(), [&](float size) {
                return size > sizes.front() && size < sizes.back();
            })) << "no prey sized between the size levels";
        }
    }
    for (const char* attribute : { "stage.friendlyName", "stage.nextStage", "stage.nextLevelAt",
             "stage.stageWidth", "stage.stageHeight", "stage.type", "stage.time", "playerFish.config",
             "size.size", "size.scale", "size.targetScore", "enemyFish.template", "enemyFish.poolSize",
             "enemyFish.displayMenuImage", "enemyFish.mode", "spawnInfo.playerSize", "spawnInfo.maxCount",
             "spawnInfo.respawnFreq", "staticSpawn.pos", "staticSpawn.doRespawn", "environment.bgLayout",
             "environment.fgLayout", "environment.mgLayout", "music.introSound", "music.outroSound",
             "music.gameMusic", "music.ambientSound", "toolTip.delay", "toolTip.type", "toolTip.file",
             "bubbleJet.startZone", "bubbleJet.endZone", "bubbleJet.zoneGrowTime", "bubbleJet.onDuration",
             "bubbleJet.offDelay", "bubbleJet.force", "bubbleJet.effect", "bubbleJet.effectPos",
             "bubbleJet.sound", "bubbleJet.turnOffWait" })
        EXPECT_EQ(used.count(attribute), 1u) << attribute << " is in no stage file";
    for (std::string_view name : fishClassNames)
        if (name != "Mermaid") {
            EXPECT_EQ(classes.count(std::string(name)), 1u) << name << " is in no stage";
        }
}

// The longest texts the game writes into the screens' texts: each stage's
// title, every rank, every saver's name, every fun fact as the complete
// screen wraps it.
std::map<std::string, std::vector<std::string>> textsTheGameWrites(const Font& factFont)
{
    std::map<std::string, std::vector<std::string>> texts;
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    for (int i = 0; i < list.stageCount(); ++i)
        texts["title"].push_back("Stage " + std::to_string(i + 1) + ": " + list.stageAt(i).name);
    FoodBank bank;
    for (std::uint32_t points = 0; points <= 10000; points += 50, bank.add(50))
        texts["upperFoodBankCategoryText"].push_back("You've earned the rank of: " + bank.rankTitle() + "!");
    for (int i = 0; i <= 5; ++i)
        texts["ssTitle"].push_back("New Screen Saver: " + FoodBank::saverName(i));
    texts["continueCountText"].push_back("Continues Left: 99");
    // The map's stage texts, the high-score rows and the name entry at their longest.
    for (int i = 0; i < list.stageCount(); ++i) {
        texts["nextStageText"].push_back(
            "Next up:\\nStage " + std::to_string(i + 1) + ": " + list.stageAt(i).name);
        texts["stageLabel"].push_back(list.stageAt(i).name);
    }
    FoodBank ranks;
    for (std::uint32_t points = 0; points <= 10000; points += 50, ranks.add(50))
        texts["foodBankRank"].push_back(ranks.rankTitle());
    texts["scoreName0"].push_back(std::string(16, 'W'));
    texts["nameText"].push_back(std::string(16, 'W'));
    texts["score0"].push_back("4,294,967,295");
    FunFacts facts;
    facts.load("config\\toolTips\\funFacts.xml");
    for (std::size_t i = 0; i < facts.facts().size(); ++i)
        texts["FunFactText"].push_back(facts.wrapFact(factFont, int(i), 370));
    return texts;
}

// The texts and buttons of the tree, by name, with their bounds in the
// coordinates of its root.
void placesOf(const SceneObject& object, float x, float y, std::vector<std::pair<std::string, Rect>>& places)
{
    if (dynamic_cast<const TextLabel*>(&object) || dynamic_cast<const Button*>(&object)) {
        Rect r = object.getBounds();
        r.offset(x, y);
        places.emplace_back(object.getName(), r);
        return;
    }
    if (const auto* group = dynamic_cast<const Group*>(&object))
        for (std::size_t i = 0; i < group->childCount(); ++i)
            placesOf(*group->childAt(i), x + group->getPosition().x, y + group->getPosition().y, places);
}

std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Where a text lies in the screen's tree, in the coordinates of its root.
Rect placeOf(const ScreenLayout& layout, const std::string& name)
{
    std::vector<std::pair<std::string, Rect>> places;
    placesOf(layout, 0.0f, 0.0f, places);
    for (const auto& [n, r] : places)
        if (n == name)
            return r;
    return {};
}

// Nothing in the game's screens reaches outside the 640 x 480 window, even
// with the longest texts the game writes into them, and a text that stands
// on the screen's panel stays whole on it; no text or button lies under the
// logo, which slides in over all of them but the heads-up display (240 x 90,
// centred at (320, 50)). What the code looks up in them, and that the popups
// cover the window, the validator checks.
TEST(WorkingDirectory, ScreensFitTheWindowWithTheLongestTexts)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<Font> factFont = new Font(engine);
    factFont->load("resources\\menus\\infoText14.xml");
    const auto written = textsTheGameWrites(*factFont);
    const Rect window(0.0f, 0.0f, 640.0f, 480.0f);
    for (const ScreenFile& screen : gameScreenFiles()) {
        SCOPED_TRACE(screen.path);
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        ASSERT_TRUE(layout->load(screen.path));
        const auto bounds = [&] {
            layout->computeBounds();
            return layout->getBounds();
        };
        bounds();
        std::vector<std::pair<std::string, Rect>> places;
        placesOf(*layout, 0.0f, 0.0f, places);
        for (const auto& [name, r] : places)
            EXPECT_TRUE(screen.path == "config\\gameHud.xml" || r.bottom <= 5.0f || r.top >= 95.0f
                || r.right <= 200.0f || r.left >= 440.0f)
                << name << " under the logo at " << describe(r);
        const SceneObject* panelImage = layout->findChild("panel");
        const Rect panel = panelImage ? panelImage->getBounds() : Rect();
        for (const auto& [name, texts] : written) {
            auto* label = dynamic_cast<TextLabel*>(layout->findChild(name));
            if (!label)
                continue;
            const std::string placeholder = label->getText();
            const Rect at = placeOf(*layout, name);
            const bool onPanel = panel.containsPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2);
            for (const std::string& text : texts) {
                label->setText(text);
                const Rect r = bounds();
                EXPECT_TRUE(window.containsRect(r))
                    << name << " \"" << text << "\" reaches out to " << describe(r);
                const Rect own = placeOf(*layout, name);
                EXPECT_TRUE(!onPanel || panel.containsRect(own))
                    << name << " \"" << text << "\" runs off the panel " << describe(panel) << " to "
                    << describe(own);
            }
            label->setText(placeholder);
        }
    }
}

// The last life lost leaves "SORRY" up under the game-over screen (it pops
// only when the player swims again): five bubbles of 72 x 72, centred 80
// pixels apart from (170, 200), over (134, 164) to (526, 236). Neither
// game-over screen puts a text or a button there.
TEST(WorkingDirectory, GameOverScreensKeepClearOfTheWordLeftUnderThem)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    const Rect sorry(134.0f, 164.0f, 526.0f, 236.0f);
    for (const char* path : { "config\\gameOver.xml", "config\\gameOverContinue.xml" }) {
        SCOPED_TRACE(path);
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        ASSERT_TRUE(layout->load(path));
        layout->computeBounds();
        std::vector<std::pair<std::string, Rect>> places;
        placesOf(*layout, 0.0f, 0.0f, places);
        EXPECT_GE(places.size(), 2u);
        for (const auto& [name, r] : places)
            EXPECT_TRUE(r.bottom <= sorry.top || r.top >= sorry.bottom || r.right <= sorry.left
                || r.left >= sorry.right)
                << name << " over the word at " << describe(r);
    }
}

// A popup's panel hides what lies under it (the main menu's buttons, the
// stage): all of it is opaque but its rounded corners, within 20 pixels of
// two edges.
TEST(WorkingDirectory, PopupPanelsHideWhatLiesUnderThem)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    struct SeeThrough : PixelFilter {
        float width = 0.0f, height = 0.0f;
        int count = 0;
        void filter(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
            std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA) override
        {
            const bool corner
                = std::min(x, width - 1.0f - x) < 20.0f && std::min(y, height - 1.0f - y) < 20.0f;
            const bool rim = std::min({ x, y, width - 1.0f - x, height - 1.0f - y }) < 1.0f;
            count += !corner && !rim && a != 255;
            outR = r;
            outG = g;
            outB = b;
            outA = a;
        }
    };
    for (const char* panel : { "resources\\menus\\popupPanel.png", "resources\\menus\\pausePanel.png",
             "resources\\menus\\unlockPanel.png" }) {
        SCOPED_TRACE(panel);
        engine::RefPtr<MemorySurface> image = MemorySurface::fromFile(panel);
        SeeThrough seeThrough;
        seeThrough.width = float(image->getWidth());
        seeThrough.height = float(image->getHeight());
        image->applyPixelFilter(seeThrough);
        EXPECT_EQ(seeThrough.count, 0);
    }
}

// The saver unlock popup comes up over the complete screen before its
// results are laid out, while all of its groups still show, one over
// another: the popup's own panel covers the whole of the screen's.
TEST(WorkingDirectory, SaverUnlockPopupCoversTheCompleteScreensPanel)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    const auto panelOf = [](const char* path) {
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        EXPECT_TRUE(layout->load(path)) << path;
        layout->computeBounds();
        const SceneObject* panel = layout->findChild("panel");
        return panel ? panel->getBounds() : Rect();
    };
    const Rect screen = panelOf("config\\stageCompleteScreen.xml");
    const Rect popup = panelOf("config\\ssUnlock.xml");
    EXPECT_GT(screen.width(), 0.0f);
    EXPECT_TRUE(popup.containsRect(screen)) << describe(popup) << " leaves out part of " << describe(screen);
}

// The main menu's hints fade in low over the sand and the rocks of the menu
// stage, which the light text does not stand out from: each lies whole on a
// panel drawn before it in its own group, so the panel fades with it.
TEST(WorkingDirectory, MainMenuHintsLieOnAPanelOfTheirOwn)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
    ASSERT_TRUE(layout->load("config\\mainMenu.xml"));
    layout->computeBounds();
    for (const char* name : { "newGameHelper", "timedGameHelper" }) {
        SCOPED_TRACE(name);
        auto* group = dynamic_cast<Group*>(layout->findChild(name));
        ASSERT_NE(group, nullptr);
        std::vector<Rect> panels;
        int texts = 0;
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            const SceneObject& child = *group->childAt(i);
            const Rect r = child.getBounds();
            if (!dynamic_cast<const TextLabel*>(&child)) {
                panels.push_back(r);
                continue;
            }
            ++texts;
            EXPECT_TRUE(std::any_of(panels.begin(), panels.end(),
                [&](const Rect& p) {
                    return p.left <= r.left && p.top <= r.top && p.right >= r.right && p.bottom >= r.bottom;
                }))
                << "no panel under the text at " << describe(r);
        }
        EXPECT_GT(texts, 0);
    }
}

// The stage map's islands lie in the open sea: no sand of the chart lies
// under the logo (as above), behind the characters down the left edge or
// under the band of texts at the bottom. Sand is the chart's one colour
// redder than blue, also where the band darkens it.
TEST(WorkingDirectory, MapIslandsLieClearOfTheLogoTheCharactersAndTheTexts)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
    ASSERT_TRUE(layout->load("config\\mapLayout.xml"));
    layout->computeBounds();
    Rect characters = layout->findChild("angelNormalImg")->getBounds();
    for (const char* key : { "lion", "angler", "jd", "orca" })
        characters.unite(layout->findChild(std::string(key) + "NormalImg")->getBounds());
    std::vector<std::pair<std::string, Rect>> texts;
    placesOf(*layout, 0.0f, 0.0f, texts);
    float bandTop = 480.0f;
    for (const auto& [name, r] : texts)
        if (dynamic_cast<const TextLabel*>(layout->findChild(name)))
            bandTop = std::min(bandTop, r.top);
    EXPECT_GE(bandTop, 380.0f) << "a text above the band";
    const struct {
        const char* what;
        Rect area;
    } clear[] = { { "the logo", Rect(200.0f, 5.0f, 440.0f, 95.0f) }, { "the characters", characters },
        { "the texts", Rect(0.0f, bandTop, 640.0f, 480.0f) } };

    struct SandCount : PixelFilter {
        const Rect* area = nullptr;
        int sand = 0;
        void filter(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
            std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA) override
        {
            sand += area->containsPoint(x, y) && r > b + 5;
            outR = r;
            outG = g;
            outB = b;
            outA = a;
        }
    };
    engine::RefPtr<MemorySurface> chart = MemorySurface::fromFile("resources\\menus\\map\\mapBackground.jpg");
    for (const auto& [what, area] : clear) {
        SCOPED_TRACE(what);
        SandCount count;
        count.area = &area;
        chart->applyPixelFilter(count);
        EXPECT_EQ(count.sand, 0) << "sand under " << describe(area);
    }
}

// The splat names the stage, its complete screen and the heads-up display
// spawn are in their files, each showing a picture or a text at a scale
// above 0 for a while; a text splat the game does not write into brings
// its own words.
TEST(WorkingDirectory, SplatFilesHoldEveryNameTheGameSpawns)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    struct Name {
        std::string name;
        bool filledIn; // the game writes its text after spawning
    };
    struct SplatFile {
        const char* path;
        std::vector<Name> names;
    };
    // One of three chomps for each size of fish eaten.
    std::vector<Name> chomps { { "chompSplatLevelEnd", false } };
    for (const char* size : { "Mini", "Small", "Large" })
        for (const char* variant : { "1", "2", "3" })
            chomps.push_back({ std::string("chompSplat") + size + variant, false });
    const SplatFile files[] = {
        { "config\\splats.xml",
            { { "playerEat", true }, { "playerEatNegative", true }, { "bonusSplat", true },
                { "zorvinSplat", false }, { "doubleZorvinSplat", false }, { "levelUpBurst", false },
                { "levelUp", false } } },
        { "config\\eatSplats.xml", chomps },
        { "config\\hudSplats.xml", { { "timeWarning", false } } },
    };
    StubEngine engine { MemorySurface::fromFile };
    for (const SplatFile& file : files) {
        SCOPED_TRACE(file.path);
        engine::RefPtr<SplatFactory> factory = new SplatFactory;
        ASSERT_TRUE(factory->load(file.path));
        for (const Name& n : file.names) {
            SCOPED_TRACE(n.name);
            const SplatTemplate* t = factory->findTemplate(n.name);
            ASSERT_NE(t, nullptr);
            EXPECT_GT(t->lifeTime, 0.0f);
            EXPECT_GT(std::max(t->startScale.y, t->endScale.y), 0.0f);
            EXPECT_GT(std::max(t->startOpacity, t->endOpacity), 0.0f);
            EXPECT_NE(t->imagePath.empty(), t->fontPath.empty()) << "a picture or a text";
            if (!t->fontPath.empty()) {
                EXPECT_EQ(t->text.empty(), n.filledIn) << "\"" << t->text << "\"";
            }
        }
    }
}

// The sounds the game plays by name from its two banks are defined, and
// each bank sound is an effect of 2 s or less, which the sound system
// keeps whole in memory rather than streaming it.
TEST(WorkingDirectory, BankSoundsTheGamePlaysAreShortEffects)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    std::map<std::string, std::string> files; // by bank name
    for (const char* bank : { "config\\globalSounds.xml", "config\\gameplaySounds.xml" })
        for (const DataElement& e : elementsOf(bank))
            if (e.name == "sound")
                files[attributeOf(e, "name")] = attributeOf(e, "file");
    for (const char* name : { "stageClear", "playerSpawn", "mouseOver", "bite1", "bite2", "bite3", "bite4",
             "starPickup", "playerDie", "extraLife", "stageIntro", "stageOutro", "mermaid", "gameOver",
             "timerWarning", "zorvinVox", "doubleZorvinVox", "zorvinChime", "playerGrow", "playerDash",
             "oysterBite", "oysterPearl", "dangerSound", "mineExplode" })
        EXPECT_EQ(files.count(name), 1u) << name;
    for (const auto& [name, file] : files) {
        std::unique_ptr<SoundFileReader> reader = createSoundFileReader(file);
        ASSERT_TRUE(reader) << name << ": " << file;
        const double bytesPerSecond
            = double(reader->getSampleRate()) * reader->getChannels() * reader->getBitsPerSample() / 8;
        ASSERT_GT(bytesPerSecond, 0.0) << name;
        EXPECT_LE(reader->getDataSize() / bytesPerSecond, 2.0) << name << ": " << file;
    }
}

// The map's five characters each have one fish change in the game's
// manifest, just before the first stage that plays their fish's class (the
// first before the first stage), or after the last stage when none plays it
// yet.
TEST(WorkingDirectory, EachMapCharacterTakesOverAtTheFirstStageOfItsFish)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    const std::map<std::string, std::string> fishOf { { "Sephi", "PlayerFish" }, { "Talba", "LionPlayer" },
        { "Mirk", "AnglerPlayer" }, { "JD", "JohnDoryPlayer" }, { "Gundo", "PlayerPuffer" } };
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    std::vector<std::string> played; // each stage's player class
    for (int i = 0; i < list.stageCount(); ++i) {
        std::string playerClass;
        for (const DataElement& stage : elementsOf(list.stageAt(i).path + "\\stage.xml"))
            if (stage.name == "playerFish")
                for (const DataElement& player : elementsOf(attributeOf(stage, "config")))
                    if (player.name == "playerFish")
                        playerClass = attributeOf(player, "class");
        played.push_back(playerClass);
    }
    ASSERT_EQ(list.fishChanges().size(), fishOf.size());
    EXPECT_EQ(list.fishChanges().front().name, "Sephi");
    EXPECT_EQ(list.fishChanges().front().firstStage, 0);
    for (const FishChange& change : list.fishChanges()) {
        SCOPED_TRACE(change.name);
        ASSERT_EQ(fishOf.count(change.name), 1u);
        const auto first = std::find(played.begin(), played.end(), fishOf.at(change.name));
        EXPECT_EQ(change.firstStage, int(first - played.begin()));
    }
}

// Runs the body in the folder as working directory, then goes back.
class InFolder {
public:
    explicit InFolder(const fs::path& folder)
        : m_previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// The references check on a small folder made to hold one of each fault it
// finds.
TEST(WorkingDirectory, ReferenceCheckFindsEachKindOfFault)
{
    TempDir folder;
    const fs::path root = folder.path();
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        fixtures::writeBytes(root / relative, std::vector<char>(text.begin(), text.end()));
    };
    fixtures::Png png;
    png.width = 4;
    png.height = 4;
    png.rows.assign(4, std::vector<std::uint8_t>(12, 200));
    for (const char* f : { "resources/ui", "resources/fonts", "resources/particles" })
        fs::create_directories(root / f);
    fixtures::writePng(root / "resources/ui/ok.png", png);
    fixtures::writePng(root / "resources/fonts/cut.png", png);
    fixtures::writePng(root / "resources/particles/dot0.png", png);
    fixtures::writePng(root / "resources/particles/dot10.png", png);
    write("resources/sounds/broken.wav", "RIFF");
    // A 6-pixel glyph in a 4-pixel image: its cell is cut.
    write("resources/fonts/cut.xml",
        "<font image=\"resources\\fonts\\CUT.png\" height=\"3\"><glyph char=\"65\" a=\"0\" b=\"6\" "
        "c=\"0\"/></font>");
    write("config/screen.xml",
        "<screen><!-- caf\xe9 -->\n"
        "  <image file=\"resources\\UI\\ok.png\"/>\n"
        "  <image file=\"resources\\ui\\missing.png\"/>\n"
        "  <text font=\"resources\\fonts\\cut.xml\" string=\"a\\nb &#xE9;\"/>\n"
        "  <include file=\"config\\nowhere.xml\"/>\n"
        "  <particleSystem file=\"config\\screen.xml\"/>\n"
        "  <imageButton upImg=\"resources\\ui\\ok.png\" overImg=\"\" "
        "activeSound=\"resources\\sounds\\broken.wav\"/>\n"
        "  <widget picture=\"resources\\ui\\ok.png\"/>\n"
        "</screen>\n");
    write("config/dots.xml",
        "<particleSystem><particleStream><resource path=\"resources\\particles\\dot\"/></particleStream>"
        "<particleStream><resource path=\"resources\\particles\\none\"/></particleStream>"
        "<particleStream><resource path=\"resources\\particles\\dot1\"/></particleStream></particleSystem>");
    write("config/broken.xml", "<a><b></a");
    // Fish files: the second swim frame has no mask.
    fs::create_directories(root / "resources/fish/ok/swim");
    const std::vector<std::uint8_t> grey(16, 128);
    fixtures::writeJpeg(root / "resources/fish/ok/swim/swim_cycle.1.jpg", 4, 4, 1, grey);
    fixtures::writePng(root / "resources/fish/ok/swim/_swim_cycle.1.png", png);
    fixtures::writeJpeg(root / "resources/fish/ok/swim/swim_cycle.2.jpg", 4, 4, 1, grey);
    write("config/fish/shark.xml",
        "<fishFile>\n"
        "  <fish class=\"Shark\" animPath=\"resources\\fish\\none\\\"/>\n"
        "  <fish class=\"Shark\" animPath=\"resources\\fish\\ok\\\"/>\n"
        "  <menuImage onImage=\"resources\\ui\\nomenu.png\"/>\n"
        "  <hypnoFx eyeImg=\"resources\\ui\\ok.png\"/>\n"
        "  <react class=\"PlayerFish\"/><react class=\"Barracuda\"/><react class=\"Sharks\"/>\n"
        "</fishFile>\n");
    // What the classes need of their files; a puffer's puff strip of one
    // frame, after a turn of 4 and a bite of 6.
    const std::string looks
        = "<sound class=\"eaten\" name=\"x\"/><menuImage onImage=\"resources\\ui\\ok.png\"/>";
    write("config/fish/Mine.xml",
        "<fishFile><fish class=\"Mine\" collision=\"0,0,10,10\" schoolSize=\"(1,3)\"/>" + looks
            + "</fishFile>");
    write("config/fish/rules.xml",
        "<fishFile><fish class=\"SuicideFish\" size=\"0.1\"/><fish class=\"BrineShrimp\" "
        "schoolSize=\"(1,2)\"/>"
        "<fish class=\"BasicJellyFish\"/><fish class=\"AngelFish\"/><fish class=\"Krill\"/>"
        "<fish class=\"ChaserFish\" schoolSize=\"(1,3)\"/>"
        "<menuImage onImage=\"\"/></fishFile>");
    // An oyster thrown as the falling bonus, a shell of one frame, and a
    // mermaid 4 px wide.
    for (const char* frame : { "shell/open.1", "narrow/swim/swim_cycle.1" }) {
        const fs::path jpeg = root / "resources/fish" / (std::string(frame) + ".jpg");
        fs::create_directories(jpeg.parent_path());
        fixtures::writeJpeg(jpeg, 4, 4, 1, grey);
        fixtures::writePng(jpeg.parent_path() / ("_" + jpeg.stem().string() + ".png"), png);
    }
    write("config/fish/FallingBonus.xml",
        "<fishFile><fish class=\"Oyster\" animPath=\"resources\\fish\\shell\\\"/>" + looks + "</fishFile>");
    write("config/fish/Mermaid.xml",
        "<fishFile><fish class=\"Mermaid\" animPath=\"resources\\fish\\narrow\\\"/>" + looks + "</fishFile>");
    std::vector<std::string> pufferFrames { "swim/swim_cycle.1", "puff/puff_cycle.1" };
    for (int i = 1; i <= 6; ++i) {
        pufferFrames.push_back("eat/eat_cycle." + std::to_string(i));
        if (i <= 4)
            pufferFrames.push_back("turn/turn_cycle." + std::to_string(i));
    }
    for (const std::string& strip : pufferFrames) {
        const fs::path frame = root / "resources/fish/puffer" / strip;
        fs::create_directories(frame.parent_path());
        fixtures::writeJpeg(frame.string() + ".jpg", 4, 4, 1, grey);
        fixtures::writePng(frame.parent_path() / ("_" + frame.filename().string() + ".png"), png);
    }
    write("config/fish/PufferFish.xml",
        "<fishFile><fish class=\"PufferFish\" animPath=\"resources\\fish\\puffer\\\" collision=\"0,0,4,4\"/>"
            + looks + "</fishFile>");

    // Two definition files give one bank name; a player file's strips are
    // missing.
    write(
        "config/sounds1.xml", "<sounds><sound name=\"twice\" file=\"resources\\sounds\\ok.wav\"/></sounds>");
    write(
        "config/sounds2.xml", "<sounds><sound name=\"twice\" file=\"resources\\sounds\\ok.wav\"/></sounds>");
    write("config/player/puffer.xml",
        "<player><playerFish class=\"PlayerPuffer\" animPath=\"resources\\fish\\nobody\\\"/></player>");

    std::vector<std::string> problems;
    {
        InFolder in(root);
        problems = DataCheck().checkReferences();
    }
    const char* expected[] = {
        "config/broken.xml: does not parse",
        "config/dots.xml: resource path=\"resources\\particles\\none\": no image "
        "resources\\particles\\none0.jpg",
        "config/dots.xml: resource path=\"resources\\particles\\dot1\": a strip's base name ends in a digit",
        "config/screen.xml: byte 233 at offset 16",
        "config/screen.xml: hexadecimal character reference",
        "config/screen.xml: image file=\"resources\\ui\\missing.png\": missing",
        "cut.xml: glyph 65 reaches outside the font image",
        "config/screen.xml: include file=\"config\\nowhere.xml\": missing",
        "config/screen.xml: particleSystem file=\"config\\screen.xml\": not a particle file",
        "config/screen.xml: imageButton activeSound=\"resources\\sounds\\broken.wav\": no sound the game can "
        "read",
        "config/screen.xml: widget picture=\"resources\\ui\\ok.png\": names a file no row of the loader "
        "check follows",
        "config/fish/shark.xml: fish animPath=\"resources\\fish\\none\\\": no swim frame "
        "resources\\fish\\none\\swim\\swim_cycle.1.jpg",
        "config/fish/shark.xml: fish animPath=\"resources\\fish\\ok\\\": "
        "resources\\fish\\ok\\swim\\swim_cycle.2.jpg: no mask beside it",
        "config/fish/shark.xml: menuImage onImage=\"resources\\ui\\nomenu.png\": missing",
        "config/fish/shark.xml: react class=\"Sharks\": names no fish class",
        "config/fish/shark.xml: no sound of class \"eaten\"",
        "config/fish/Mine.xml: Mine needs a collision rectangle centred on its position",
        "config/fish/Mine.xml: Mine needs spawnType offstageTop",
        "config/fish/Mine.xml: Mine needs schoolSize (1,1)",
        "config/fish/rules.xml: no sound of class \"eaten\"",
        "config/fish/rules.xml: SuicideFish needs a size above 0.1",
        "config/fish/rules.xml: BrineShrimp needs a schoolSize of at least 2",
        "config/fish/rules.xml: BasicJellyFish needs spawnType offstageBottom",
        "config/fish/rules.xml: AngelFish needs a collision rectangle",
        "config/fish/rules.xml: class \"Krill\" is no registered class",
        "config/fish/rules.xml: ChaserFish needs a schoolSize of at least 2",
        "config/fish/FallingBonus.xml: Oyster needs layer mg",
        "config/fish/FallingBonus.xml: Oyster needs a hot spot over its opening",
        "config/fish/FallingBonus.xml: the mermaid's falling bonus is a Oyster, not a bubble",
        "config/fish/FallingBonus.xml: fish animPath=\"resources\\fish\\shell\\\": fewer than 2 frames "
        "resources\\fish\\shell\\open.",
        "config/fish/Mermaid.xml: Mermaid needs a swim strip wider than 80 px at its scale",
        "config/fish/PufferFish.xml: fish animPath=\"resources\\fish\\puffer\\\": fewer than 2 frames "
        "resources\\fish\\puffer\\puff\\puff_cycle.",
        "config/sounds2.xml: sound \"twice\" is defined in config/sounds1.xml too",
        "config/sounds1.xml: sound file=\"resources\\sounds\\ok.wav\": missing",
        "config/sounds2.xml: sound file=\"resources\\sounds\\ok.wav\": missing",
        "config/player/puffer.xml: playerFish animPath=\"resources\\fish\\nobody\\\": no swim frame "
        "resources\\fish\\nobody\\swim\\swim_cycle.1.jpg",
    };
    for (const char* e : expected)
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
            [&](const std::string& p) { return p.find(e) != std::string::npos; }))
            << "not found: " << e << "\nin:\n"
            << lines(problems);
    EXPECT_EQ(problems.size(), std::size(expected)) << lines(problems);
}

// A copy of the working directory's data with one thing broken gives the
// validator's line for it, and nothing else the whole data does not give.
TEST(WorkingDirectory, CheckFindsEachKindOfFault)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    const fs::path data = fs::current_path();
    const auto text = [](const fs::path& file) {
        const std::vector<char> bytes = fixtures::readBytes(file);
        return std::string(bytes.begin(), bytes.end());
    };
    // Replaces the first match of what in the file.
    const auto edit = [&](const fs::path& file, const std::string& what, const std::string& with) {
        std::string content = text(file);
        const std::size_t at = content.find(what);
        ASSERT_NE(at, std::string::npos) << what << " in " << file;
        content.replace(at, what.size(), with);
        fixtures::writeBytes(file, std::vector<char>(content.begin(), content.end()));
    };
    // Takes out the element that starts at the first match of start.
    const auto erase = [&](const fs::path& file, const std::string& start) {
        std::string content = text(file);
        const std::size_t at = content.find(start);
        ASSERT_NE(at, std::string::npos) << start << " in " << file;
        content.erase(at, content.find("/>", at) + 2 - at);
        fixtures::writeBytes(file, std::vector<char>(content.begin(), content.end()));
    };
    // The screen of each stage of the game's manifest misses the button, or
    // of those stages only whose folders are named.
    const auto stageScreensWithout
        = [](const std::string& screen, const std::string& action, const std::set<std::string>& only = {}) {
              std::vector<std::string> lines;
              const StageList stages = readManifest(gamefiles::stageManifest);
              for (int i = 0; i < stages.stageCount(); ++i) {
                  const std::string& folder = stages.stageAt(i).path;
                  if (only.empty() || only.count(folder.substr(folder.rfind('\\') + 1)))
                      lines.push_back(folder + "\\" + screen + ": missing button \"" + action + "\"");
              }
              return lines;
          };
    const auto nextStageAmongFishRows = [&](const fs::path& root) {
        const fs::path screen = root / "config/stageCompleteScreen.xml";
        erase(screen, "<textButton name=\"nextStage\"");
        edit(screen, "<group name=\"MenuImages\">",
            "<group name=\"MenuImages\"><textButton name=\"nextStage\" action=\"nextStage\" "
            "string=\"Next Stage\" x=\"440\" y=\"446\" xAlign=\"center\" yAlign=\"middle\" "
            "font=\"resources\\fonts\\sansBold20.xml\" "
            "overFont=\"resources\\fonts\\outlined24.xml\"/>");
    };
    struct Case {
        const char* fault;
        std::function<void(const fs::path& root)> breakIt;
        std::vector<std::string> lines;
    };
    // Where a byte outside ASCII goes: into a comment, where nothing else
    // reads it.
    const std::size_t veil = text(data / "config/credits.xml").find("whole window") + 5;
    const Case cases[] = {
        { "a missing image",
            [](const fs::path& root) { ASSERT_TRUE(fs::remove(root / "resources/Hud/dangerSign.png")); },
            { "resources\\HUD\\dangerSign.png: missing, and the game opens it" } },
        { "a HUD without its timer text",
            [&](const fs::path& root) {
                edit(root / "config/gameHud.xml", "name=\"timerText\"", "name=\"clockText\"");
            },
            { "config\\gameHud.xml: \"timerText\" is missing" } },
        { "a name entry without its button",
            [&](const fs::path& root) {
                erase(root / "config/highScoreEntry.xml", "<textButton name=\"done\"");
            },
            { "config\\highScoreEntry.xml: missing button \"highScoreEntryDone\"" } },
        // Each checked against its own list: the continue screen's holds
        // more than the plain game over's.
        { "a continue screen without its continue button",
            [&](const fs::path& root) {
                erase(root / "config/gameOverContinue.xml", "<textButton name=\"continueGame\"");
            },
            { "config\\gameOverContinue.xml: missing button \"continueGame\"" } },
        { "a saver unlock popup without its button",
            [&](const fs::path& root) {
                erase(root / "config/ssUnlock.xml", "<textButton name=\"ssUnlockDone\"");
            },
            { "config\\ssUnlock.xml: missing button \"ssUnlockDone\"" } },
        // The game's own rule for a button a player can see and click, with
        // each screen set as it waits.
        { "a map whose Back is named as its Play, after it",
            [&](const fs::path& root) {
                erase(root / "config/mapLayout.xml", "<textButton name=\"backBtn\"");
                edit(root / "config/mapLayout.xml", "</mapLayout>",
                    "<textButton name=\"doneBtn\" action=\"abortNewGame\" string=\"Back\" x=\"90\" y=\"452\" "
                    "xAlign=\"center\" yAlign=\"middle\" font=\"resources\\fonts\\sansBold20.xml\" "
                    "overFont=\"resources\\fonts\\outlined24.xml\"/>"
                    "</mapLayout>");
            },
            { "config\\mapLayout.xml: \"backBtn\" is missing",
                "config\\mapLayout.xml: missing button \"abortNewGame\"" } },
        // The load map hides the chooser's Back.
        { "a map whose Play is in its Back's group",
            [&](const fs::path& root) {
                erase(root / "config/mapLayout.xml", "<textButton name=\"doneBtn\"");
                edit(root / "config/mapLayout.xml", "<group name=\"backBtnGrp\">",
                    "<group name=\"backBtnGrp\"><textButton name=\"doneBtn\" action=\"mapDone\" "
                    "string=\"Play\" x=\"580\" y=\"452\" xAlign=\"center\" yAlign=\"middle\" "
                    "font=\"resources\\fonts\\sansBold20.xml\" "
                    "overFont=\"resources\\fonts\\outlined24.xml\"/>");
            },
            { "config\\mapLayout.xml: missing button \"mapDone\"" } },
        { "a main menu's Quit left of the window",
            [&](const fs::path& root) {
                edit(
                    root / "config/mainMenu.xml", "string=\"Quit\" x=\"320\"", "string=\"Quit\" x=\"-2000\"");
            },
            { "config\\mainMenu.xml: missing button \"quit\"" } },
        { "start screens without their Start",
            [&](const fs::path& root) {
                erase(root / "config/stageStartScreen.xml", "<textButton name=\"stageStart\"");
            },
            stageScreensWithout("startScreen.xml", "stageStart") },
        // Each stage's screens as the game sets them for the stage's type,
        // read from its stage file, in either mode. The second line of the
        // time objective shows but on a timed bonus stage.
        { "start screens with their Start under the saved time's header",
            [&](const fs::path& root) {
                const fs::path screen = root / "config/stageStartScreen.xml";
                erase(screen, "<text name=\"timeObjectiveLine2Header\"");
                edit(screen, "<textButton name=\"stageStart\"",
                    "<group name=\"timeObjectiveLine2Header\"><textButton name=\"stageStart\"");
                edit(screen, "<textButton name=\"options\"", "</group><textButton name=\"options\"");
            },
            stageScreensWithout("startScreen.xml", "stageStart", { "TimedStage" }) },
        // Shown by the fish rows' results, hidden by the bonus results of the
        // bonus, timed bonus and survival stages.
        { "complete screens with their Next Stage among the fish rows", nextStageAmongFishRows,
            stageScreensWithout(
                "completeScreen.xml", "nextStage", { "BonusStage", "TimedStage", "TrenchStage" }) },
        { "complete screens with their Next Stage among the fish rows, one normal stage made a bonus one",
            [&](const fs::path& root) {
                nextStageAmongFishRows(root);
                edit(root / "config/Stages/KelpStage/stage.xml", "type=\"normal\"", "type=\"bonus\"");
            },
            stageScreensWithout("completeScreen.xml", "nextStage",
                { "KelpStage", "BonusStage", "TimedStage", "TrenchStage" }) },
        { "a game over screen without its Quit",
            [&](const fs::path& root) {
                erase(root / "config/gameOver.xml", "<textButton name=\"quitGame\"");
            },
            { "config\\gameOver.xml: missing button \"quitGame\"" } },
        { "a credits screen without its Done",
            [&](const fs::path& root) { erase(root / "config/credits.xml", "<textButton name=\"done\""); },
            { "config\\credits.xml: missing button \"creditsDone\"" } },
        { "a popup's veil a pixel short",
            [&](const fs::path& root) {
                edit(root / "config/credits.xml", "name=\"shade\"", "name=\"shade\" x=\"1\"");
            },
            { "config\\credits.xml: covers (0, 0, 641, 480), not the 640 x 480 window" } },
        { "a stage without a player",
            [&](const fs::path& root) {
                edit(root / "config/Stages/KelpStage/stage.xml",
                    "<playerFish config=\"config\\player\\LionPlayer.xml\"/>", "");
            },
            { "config\\stages\\KelpStage\\stage.xml: no player file" } },
        { "a missing mask",
            [](const fs::path& root) {
                ASSERT_TRUE(fs::remove(root / "resources/fish/lionPlayer/swim/_swim_cycle.2.png"));
            },
            { "config\\player\\LionPlayer.xml: playerFish animPath=\"resources\\fish\\lionPlayer\\\": "
              "resources\\fish\\lionPlayer\\swim\\swim_cycle.2.jpg: no mask beside it" } },
        { "an extension in upper case",
            [](const fs::path& root) {
                fs::rename(root / "resources/menus/logo.png", root / "resources/menus/logo.PNG");
            },
            { "resources/menus/logo.PNG: write the extension in lower case" } },
        { "a case twin of a folder",
            [](const fs::path& root) {
                fs::copy(root / "resources/splash", root / "resources/Splash", fs::copy_options::recursive);
            },
            { "resources: \"Splash\" and \"splash\" differ only in case" } },
        { "50 facts",
            [&](const fs::path& root) {
                const fs::path facts = root / "config/toolTips/funFacts.xml";
                std::string content = text(facts);
                std::size_t at = 0;
                for (int i = 0; i <= 50; ++i)
                    at = content.find("<fact ", at + 1);
                content.erase(at, content.rfind("</") - at);
                fixtures::writeBytes(facts, std::vector<char>(content.begin(), content.end()));
            },
            { "config\\toolTips\\funFacts.xml: 50 facts, fewer than the 51 the game shows" } },
        { "a turn of 3 frames",
            [](const fs::path& root) {
                ASSERT_TRUE(fs::remove(root / "resources/fish/shark/turn/turn_cycle.4.jpg"));
            },
            { "config\\fish\\Shark.xml: fish animPath=\"resources\\fish\\shark\\\": fewer than 4 frames "
              "resources\\fish\\shark\\turn\\turn_cycle." } },
        { "an empty text",
            [&](const fs::path& root) {
                edit(root / "config/credits.xml", "string=\"Made by\"", "string=\"\"");
            },
            { "config/credits.xml: text \"teamHeader\" is empty" } },
        { "a byte just past ASCII",
            [&](const fs::path& root) {
                edit(root / "config/credits.xml", "whole window", "whole\x80window");
            },
            { "config/credits.xml: byte 128 at offset " + std::to_string(veil) } },
        { "a sound the game plays and no bank defines",
            [&](const fs::path& root) {
                edit(root / "config/gameplaySounds.xml", "name=\"furyEnd\"", "name=\"furyOver\"");
            },
            { "sound \"furyEnd\": the game plays it, and no sound bank defines it" } },
        { "a stage without an ambient sound",
            [&](const fs::path& root) {
                edit(root / "config/Stages/MenuStage/stage.xml", "<music ambientSound=\"\"/>", "<music/>");
            },
            { "config\\Stages\\MenuStage\\\\stage.xml: no ambientSound (a WAV file, or \"\" for none)" } },
        { "a saver offered before the food bank unlocks it",
            [&](const fs::path& root) {
                edit(root / "config/Stages/ssManifest.xml", "mapPos=\"500,0\"", "mapPos=\"400,0\"");
            },
            { "config\\stages\\ssManifest.xml: saver \"Starfish Reef\" is offered from 400 points, and the "
              "food bank unlocks it at 500" } },
        { "a fish change no character of the map makes",
            [&](const fs::path& root) {
                edit(root / "config/Stages/stageManifest.xml", "<fishChange name=\"Talba\"/>",
                    "<fishChange name=\"Tabla\"/>");
            },
            { "config\\stages\\stageManifest.xml: fish change \"Tabla\" names no character of the map",
                "config\\stages\\stageManifest.xml: no fish change \"Talba\"" } },
        { "a glyph missing",
            [&](const fs::path& root) {
                edit(root / "resources/Hud/zorvinFontGreen.xml", "<glyph char=\"88\"", "<glyph char=\"200\"");
            },
            { "the game's text \"0123456789X\": no glyph in resources/hud/zorvinFontGreen.xml for \"X\"",
                "config\\splats.xml: \"bonusSplat\" as the game writes it: no glyph in "
                "resources\\Hud\\zorvinFontGreen.xml for \"X\"" } },
        // The reader names the first end tag that closes nothing, which
        // keeps the document from ending; the game shows the whole screen.
        { "end tags that close nothing before the credits' root",
            [&](const fs::path& root) {
                edit(root / "config/credits.xml", "<credits>", "</z></z></z>\n<credits>");
            },
            { "config/credits.xml: does not parse: End tag </z> closes nothing at line 3",
                "config\\credits.xml: the game shows what the screen holds up to its fault" } },
    };
    std::set<std::string> whole;
    {
        const std::vector<std::string> problems = DataCheck().run();
        whole.insert(problems.begin(), problems.end());
    }
    // Those the game's start tells too, and those neither tells.
    const std::vector<buttondamages::Damage> shared = buttondamages::damages();
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const buttondamages::Damage& d : shared)
        all.push_back({ d.damage.c_str(),
            [&d, &text](const fs::path& root) {
                for (const buttondamages::FileEdit& edit : d.edits) {
                    const std::string damaged
                        = edit.damaged(fs::exists(root / edit.file) ? text(root / edit.file) : "");
                    fixtures::writeBytes(root / edit.file, std::vector<char>(damaged.begin(), damaged.end()));
                }
            },
            d.told.empty() ? std::vector<std::string> {} : std::vector<std::string> { d.told } });
    for (const Case& c : all) {
        SCOPED_TRACE(c.fault);
        TempDir folder;
        const fs::path root = folder.path();
        for (const char* part : { "config", "resources" })
            fs::copy(data / part, root / part, fs::copy_options::recursive);
        c.breakIt(root);
        std::vector<std::string> found;
        {
            InFolder in(root);
            for (const std::string& problem : DataCheck().run())
                if (!whole.count(problem))
                    found.push_back(problem);
        }
        EXPECT_EQ(found, c.lines) << lines(found);
    }
}

// Runs the tool on the folder through the shell, after the shell command
// limits when there is one; its exit code, or -1 when it did not exit.
int runValidator(const std::string& folder, std::string& output, const std::string& limits = "")
{
    FILE* pipe = popen((limits + "./qz_validate " + folder).c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool prints the validator's lines for the folder it is given and
// exits with 1 when there is any, 0 when there is none.
TEST(WorkingDirectory, ValidatorToolPrintsTheLinesAndExitsWithOneForAny)
{
    ASSERT_TRUE(host::fileExists("qz_validate")) << "run in the build folder";
    std::string output;
    EXPECT_EQ(runValidator(".", output), 0) << output;
    EXPECT_EQ(output, "");
    // A folder without a game; one whose main menu names an image by a path
    // holding a NUL and a control byte, printed whole with them spelled out.
    using namespace std::string_literals;
    const struct {
        std::string mainMenu; // none: no file
        const char* line;
    } folders[] = {
        { "", "config\\mainMenu.xml: missing, and the game opens it\n" },
        { "<mainMenu><image file=\"menu\0Pan\x01"
          "el.png\"/></mainMenu>"s,
            "config/mainMenu.xml: image file=\"menu\\x00Pan\\x01el.png\": missing\n" },
    };
    for (const auto& c : folders) {
        SCOPED_TRACE(c.line);
        TempDir folder;
        if (!c.mainMenu.empty())
            folder.write("config/mainMenu.xml", c.mainMenu);
        output.clear();
        EXPECT_EQ(runValidator(folder.path(), output), 1);
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
    }
    // A folder it cannot enter is named with its odd bytes spelled out too.
    output.clear();
    EXPECT_EQ(runValidator("'no\x01such' 2>&1", output), 2);
    EXPECT_EQ(output, "qz_validate: no\\x01such: No such file or directory\n");
}

// A font a button switches to that does not load, missing or cut short,
// is a line of the tool's like its up font, and the check goes on to the
// end: it was read only as the button was pressed, which ended the tool.
TEST(WorkingDirectory, ValidatorNamesAButtonsStateFontThatDoesNotLoadAndChecksOn)
{
    ASSERT_TRUE(host::fileExists("qz_validate")) << "run in the build folder";
    const fs::path data = fs::current_path();
    const std::string over = "overFont=\"resources\\fonts\\outlined24.xml\"";
    const struct {
        const char* screen;
        std::string with; // what takes the place of its first over font
        std::vector<std::string> lines;
    } cases[] = {
        { "config/credits.xml", "overFont=\"resources\\fonts\\none.xml\"",
            { "config/credits.xml: textButton overFont=\"resources\\fonts\\none.xml\": missing",
                "resources\\fonts\\none.xml: does not exist (config\\credits.xml: missing button "
                "\"creditsDone\")" } },
        { "config/pauseScreen.xml", over + " activeFont=\"resources\\fonts\\cut.xml\"",
            { "resources\\fonts\\cut.xml: does not parse: missing end tag",
                "resources\\fonts\\cut.xml: missing end tag (config\\pauseScreen.xml: missing button "
                "\"pauseResume\")" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        TempDir folder;
        const fs::path root = folder.path();
        for (const char* part : { "config", "resources" })
            fs::copy(data / part, root / part, fs::copy_options::recursive);
        const std::vector<char> font = fixtures::readBytes(data / "resources/fonts/outlined24.xml");
        fixtures::writeBytes(
            root / "resources/fonts/cut.xml", std::vector<char>(font.begin(), font.begin() + 300));
        const std::vector<char> bytes = fixtures::readBytes(root / c.screen);
        std::string text(bytes.begin(), bytes.end());
        const std::size_t at = text.find(over);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, over.size(), c.with);
        fixtures::writeBytes(root / c.screen, std::vector<char>(text.begin(), text.end()));
        std::string output;
        EXPECT_EQ(runValidator(folder.path(), output), 1) << output;
        for (const std::string& line : c.lines)
            EXPECT_NE(output.find(line + "\n"), std::string::npos) << line << " in\n" << output;
    }
}

// The tool's memory grows with the file, not with the file times its
// depth: it checks a file of 50,000 elements 256 deep (copies of the open
// elements in each would take more than 400 MB) within 128 MB of address
// space, and tells of a file nested deeper what the game tells, also when
// stray end tags come before its root.
TEST(WorkingDirectory, ValidatorMemoryGrowsWithTheFileNotItsDepth)
{
    ASSERT_TRUE(host::fileExists("qz_validate")) << "run in the build folder";
    TempDir folder;
    folder.write("config/wide.xml", repeated("<g>", 255) + repeated("<a/>", 50000) + repeated("</g>", 255));
    folder.write("config/mainMenu.xml",
        "<mainMenu>\n" + repeated("<group>", 256) + repeated("</group>", 256) + "</mainMenu>");
    folder.write("config/credits.xml", behindStrayEndTags("<credits>\n\n</credits>", "credits"));
    // AddressSanitizer reserves terabytes of address space up front.
#ifdef __SANITIZE_ADDRESS__
    const std::string limits;
#else
    const std::string limits = "ulimit -v 131072; ";
#endif
    std::string output;
    EXPECT_EQ(runValidator(folder.path(), output, limits), 1) << output;
    for (const char* said :
        { "config/mainMenu.xml: does not parse: Elements nested more than 256 deep at line 2\n",
            "config/credits.xml: does not parse: Elements nested more than 256 deep at line 3\n" })
        EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_EQ(output.find("config/wide.xml"), std::string::npos) << output;
}

} // namespace
