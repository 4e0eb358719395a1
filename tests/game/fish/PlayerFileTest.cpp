// Player files: what each attribute sets, their defaults and bounds, the
// class registry's names, and damaged files, after which the player that
// came of them (if any) respawns and swims under steering.
#include "PlayerForms.h"
#include "PlayerPond.h"

#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "game/fish/player/PlayerAngler.h"
#include "game/fish/player/PlayerClassRegistry.h"
#include "game/fish/player/PlayerFishReader.h"
#include "game/fish/player/PlayerJohnDory.h"
#include "game/fish/player/PlayerLion.h"
#include "game/fish/player/PlayerPuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <typeinfo>

namespace {

// A stage and a folder with a player's strips ("strips/": swim, turn, eat
// and idle); files read onto the stage. OpenPlayer is registered beside the
// game's classes.
struct PlayerFiles {
    // Builds the folder the tests read from: 8 + 7 + 8 + 6 = 29 strip images, numbered from 1.
    // They are empty files, so the 80 x 52 frame a test expects cannot come from their contents.
    PlayerFiles()
    {
        // Runs again for each PlayerFiles a test makes, several times in one process, so both
        // registrations have to bear being repeated.
        registerPlayerClasses();
        addPlayerClass("OpenPlayer", [] { return new OpenPlayer(); });
        for (const auto& [stem, count] :
            { std::pair { "swim/swim_cycle.", 8 }, std::pair { "turn/turn_cycle.", 7 },
                std::pair { "eat/eat_cycle.", 8 }, std::pair { "idle/idle_cycle.", 6 } }) {
            for (int i = 1; i <= count; ++i)
                dir.write(std::string("strips/") + stem + std::to_string(i) + ".jpg", "");
        }
    }

    // Reads the file text ("%" stands for the strips folder); true when the
    // reader threw, its text in error.
    bool read(std::string xml)
    {
        // Each search resumes where the last path was put in, so the folder's own path must hold
        // no '%'.
        for (std::size_t at = xml.find('%'); at != std::string::npos; at = xml.find('%', at))
            xml.replace(at, 1, dir.file("strips/"));
        return readFile(dir.write("player.xml", xml));
    }
    // The stream is opened outside the try, so only what is thrown while parsing counts as the
    // reader's failure; a missing file has to show up there too, as the "no file" case expects.
    bool readFile(const std::string& path)
    {
        PlayerFishReader reader(stage);
        FileInputStream stream(path);
        try {
            parseXml(reader, stream);
        } catch (const engine::Exception& e) {
            error = e.what();
            return true;
        }
        return false;
    }
    // Null when the stage's current player is not an OpenPlayer, so the tests check it before use.
    OpenPlayer* open() const { return dynamic_cast<OpenPlayer*>(stage.playerFish()); }

    // Members are destroyed in the reverse of this order. game takes the address of stage and so
    // must be declared after it; engine, declared first, outlives the folder and the stage.
    FormEngine engine;
    TempDir dir;
    FakeStage stage;
    FakeGameServices game { &stage };
    std::string error;
};

} // namespace

TEST(PlayerFile, EachAttributeAndItsDefault)
{
    struct Case {
        const char* what;
        std::string attributes;
        float maxX, maxY, accel, drag, fluid, combo;
        Vec3 hsv; // (0, 0, 0): no filter
        Rect hotSpot;
        Rect collision; // empty: the strips' own
        int eatFrame, unsafeFirst, unsafeLast;
    };
    const Rect none(0.0f, 0.0f, 0.0f, 0.0f);
    // How the odd texts come out: "(2.9,7.9)" loses its fractions and gives frames 2 and 7. 1e999
    // is too large for a float, so that number alone keeps its default, as in the hot spot -24, 2,
    // 3, 4. -1e30 and 1e30 are finite but beyond an int and are held to INT_MIN and INT_MAX.
    // Numbers left out of a text become 0, not the default: "5" gives the hot spot 5, 0, 0, 0.
    const Case cases[] = {
        { "no attributes", "", 145.0f, 110.0f, 550.0f, 150.0f, 0.5f, 1.1f, Vec3(0.0f, 0.0f, 0.0f),
            Rect(-24.0f, -24.0f, 24.0f, 24.0f), none, 5, 0, 100 },
        { "every attribute",
            "maxSpeedX=\"200\" maxSpeedY=\"120\" accelRate=\"900\" drag=\"6\" fluidDrag=\"0.00065\" "
            "zorvinTime=\"2\" hsvOffset=\"30,0.5,-0.25\" hotSpot=\"-10,-8,12,8\" collision=\"5,6,70,40\" "
            "eatFinishFrame=\"4\" unsafeEatFrames=\"(2.9,7.9)\"",
            200.0f, 120.0f, 900.0f, 6.0f, 0.00065f, 2.0f, Vec3(30.0f, 0.5f, -0.25f),
            Rect(-10.0f, -8.0f, 12.0f, 8.0f), Rect(5.0f, 6.0f, 70.0f, 40.0f), 4, 2, 7 },
        { "a value offset alone tints", "hsvOffset=\"0,0,0.2\"", 145.0f, 110.0f, 550.0f, 150.0f, 0.5f, 1.1f,
            Vec3(0.0f, 0.0f, 0.2f), Rect(-24.0f, -24.0f, 24.0f, 24.0f), none, 5, 0, 100 },
        { "one unsafe frame", "unsafeEatFrames=\"4\"", 145.0f, 110.0f, 550.0f, 150.0f, 0.5f, 1.1f,
            Vec3(0.0f, 0.0f, 0.0f), Rect(-24.0f, -24.0f, 24.0f, 24.0f), none, 5, 4, 4 },
        { "numbers a text does not give read 0", "hotSpot=\"5\" hsvOffset=\"10\" collision=\"1,2\"", 145.0f,
            110.0f, 550.0f, 150.0f, 0.5f, 1.1f, Vec3(10.0f, 0.0f, 0.0f), Rect(5.0f, 0.0f, 0.0f, 0.0f),
            Rect(1.0f, 2.0f, 0.0f, 0.0f), 5, 0, 100 },
        { "numbers that are not finite or beyond an int",
            "maxSpeedX=\"1e999\" drag=\"-1e999\" hotSpot=\"1e999,2,3,4\" unsafeEatFrames=\"(-1e30,1e30)\"",
            145.0f, 110.0f, 550.0f, 150.0f, 0.5f, 1.1f, Vec3(0.0f, 0.0f, 0.0f),
            Rect(-24.0f, 2.0f, 3.0f, 4.0f), none, 5, INT_MIN, INT_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles f;
        ASSERT_FALSE(f.read("<p><playerFish class=\"OpenPlayer\" animPath=\"%\" " + c.attributes + "/></p>"))
            << f.error;
        OpenPlayer* p = f.open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->className(), "OpenPlayer");
        EXPECT_EQ(p->getName(), "PlayerFish");
        EXPECT_FLOAT_EQ(p->maxSpeedX(), c.maxX);
        EXPECT_FLOAT_EQ(p->maxSpeedY(), c.maxY);
        EXPECT_EQ(p->minSpeedX(), 0.0f);
        EXPECT_FLOAT_EQ(p->accelRate(), c.accel);
        EXPECT_FLOAT_EQ(p->dragRate(), c.drag);
        EXPECT_FLOAT_EQ(p->fluidDrag(), c.fluid);
        EXPECT_FLOAT_EQ(p->comboTime(), c.combo);
        std::string tint;
        // The expected tint comes from the filter itself, given the same three offsets. With all
        // three at 0 the text stays empty; a single offset that is not 0 is enough, as in
        // "0,0,0.2".
        if (c.hsv.x != 0.0f || c.hsv.y != 0.0f || c.hsv.z != 0.0f) {
            HsvOffsetFilter filter;
            filter.set(c.hsv.x, c.hsv.y, c.hsv.z);
            tint = filter.cacheName("x");
        }
        EXPECT_EQ(p->tint, tint);
        EXPECT_EQ(p->hotSpot().left, c.hotSpot.left);
        EXPECT_EQ(p->hotSpot().top, c.hotSpot.top);
        EXPECT_EQ(p->hotSpot().right, c.hotSpot.right);
        EXPECT_EQ(p->hotSpot().bottom, c.hotSpot.bottom);
        const Rect& collision = p->configuredCollision().getRect();
        // An empty rectangle in the table means no collision attribute. The case "1,2" describes
        // no real area either, but its left edge is 1, so it goes to the other branch and is
        // compared number by number.
        if (c.collision.width() == 0.0f && c.collision.left == 0.0f) {
            EXPECT_EQ(collision.width(), 80.0f) << "the strips' frame";
            EXPECT_EQ(collision.height(), 52.0f);
        } else {
            EXPECT_EQ(collision.left, c.collision.left);
            EXPECT_EQ(collision.top, c.collision.top);
            EXPECT_EQ(collision.right, c.collision.right);
            EXPECT_EQ(collision.bottom, c.collision.bottom);
        }
        EXPECT_EQ(p->eatFrame(), c.eatFrame);
        EXPECT_EQ(p->unsafeFirst(), c.unsafeFirst);
        EXPECT_EQ(p->unsafeLast(), c.unsafeLast);
        EXPECT_TRUE(p->hasIdleAnim());
    }
}

// Reads one element for each spelling and looks at what the stage then holds. A class name that is
// unknown or in the wrong case makes the reader throw, while an element in the wrong case is
// passed over without an error and the stage keeps its own player.
TEST(PlayerFile, ClassesAreMatchedExactlyAndEachElementHandsOverANewPlayer)
{
    struct Case {
        const char* element;
        bool throws;
        std::string className;
    };
    const Case cases[] = {
        { "<playerFish/>", false, "PlayerFish" },
        { "<playerFish class=\"PlayerFish\"/>", false, "PlayerFish" },
        { "<playerFish class=\"playerfish\"/>", true, "" },
        { "<playerFish class=\"Shark\"/>", true, "" },
        { "<playerfish class=\"PlayerFish\"/>", false, "" }, // not the element's name
        { "<playerFish class=\"PlayerPuffer\"/>", false, "PlayerPuffer" },
        { "<playerFish class=\"JohnDoryPlayer\"/>", false, "JohnDoryPlayer" },
        { "<playerFish class=\"AnglerPlayer\"/>", false, "AnglerPlayer" },
        { "<playerFish class=\"LionPlayer\"/>", false, "LionPlayer" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        PlayerFiles f;
        EXPECT_EQ(f.read(std::string("<p>") + c.element + "</p>"), c.throws);
        EXPECT_EQ(f.error, c.throws ? "COULDN'T CONSTRUCT PLAYER CLASS" : "");
        PlayerFish* player = f.stage.playerFish();
        const bool handed = player != &f.stage.player();
        EXPECT_EQ(handed, !c.className.empty());
        if (!handed)
            continue;
        // The name stored; the forms answer their own.
        EXPECT_EQ(player->FishBase::className(), c.className);
        const std::string answer = c.className == "PlayerPuffer" ? "NO CLASS" : "PlayerFish";
        EXPECT_EQ(player->className(), answer);
        // PlayerFish is compared by its exact type, because a dynamic_cast to it would succeed for
        // each of the forms as well.
        const bool madeRight = c.className == "PlayerFish" ? typeid(*player) == typeid(PlayerFish)
            : c.className == "PlayerPuffer"                ? dynamic_cast<PlayerPuffer*>(player) != nullptr
            : c.className == "JohnDoryPlayer"              ? dynamic_cast<JohnDoryPlayer*>(player) != nullptr
            : c.className == "AnglerPlayer"                ? dynamic_cast<AnglerPlayer*>(player) != nullptr
                                                           : dynamic_cast<LionPlayer*>(player) != nullptr;
        EXPECT_TRUE(madeRight);
    }
    PlayerFiles f;
    // Two elements at different depths: the second player takes the first one's place, and the
    // list of fish holds one entry, so the first was not left swimming beside it.
    ASSERT_FALSE(f.read("<a><playerFish/><b><playerFish class=\"OpenPlayer\" maxSpeedX=\"99\"/></b></a>"));
    ASSERT_NE(f.open(), nullptr) << "the last one stays";
    EXPECT_FLOAT_EQ(f.open()->maxSpeedX(), 99.0f);
    EXPECT_EQ(f.stage.fishList().front(), f.open());
    EXPECT_EQ(f.stage.fishList().size(), 1u);
}

TEST(BrokenPlayerFiles, EachDamageGivesTheReadersOutcomeAndThePlayerSwims)
{
    const std::string element = "<playerFish animPath=\"%\" maxSpeedX=\"160\"/>";
    // The cuts are taken from this text. Its first 6 characters end inside the name of the
    // player's tag, before there is a player. Cutting at the size element leaves the outer element
    // open, so the reader throws after handing the player over and both flags are true.
    const std::string whole = "<p>" + element + "<size/></p>";
    const struct {
        const char* what;
        std::string xml; // empty: no file at all
        bool throws;
        bool handed;
    } cases[] = {
        { "whole", whole, false, true },
        { "no file", "", true, false },
        { "cut in the first tag", whole.substr(0, 6), true, false },
        { "cut after the element", whole.substr(0, whole.find("<size")), true, true },
        { "unknown elements and attributes", "<a><b><playerFish animPath=\"%\" fins=\"9\"/></b><shoal/></a>",
            false, true },
        { "texts that are no numbers read 0",
            "<p><playerFish animPath=\"%\" maxSpeedX=\"fast\" drag=\"x\" hotSpot=\"a,b\" collision=\"c\" "
            "hsvOffset=\"red\" eatFinishFrame=\"late\" unsafeEatFrames=\"(a,b)\"/></p>",
            false, true },
        { "absurd numbers",
            "<p><playerFish animPath=\"%\" maxSpeedX=\"3e38\" maxSpeedY=\"-3e38\" accelRate=\"3e38\" "
            "drag=\"-3e38\" fluidDrag=\"3e38\" zorvinTime=\"-1e38\" hotSpot=\"-3e38,-3e38,3e38,3e38\" "
            "collision=\"-3e38,0,3e38,1e999\" hsvOffset=\"3e38,-3e38,1e999\" eatFinishFrame=\"-99999\" "
            "unsafeEatFrames=\"(3e38,-3e38)\"/></p>",
            false, true },
        { "a missing strip folder", "<p><playerFish animPath=\"nowhere/\"/></p>", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles f;
        // none.xml is never written, so this reads a path with nothing at it.
        const bool threw = c.xml.empty() ? f.readFile(f.dir.file("none.xml")) : f.read(c.xml);
        EXPECT_EQ(threw, c.throws);
        PlayerFish* player = f.stage.playerFish();
        EXPECT_EQ(player != &f.stage.player(), c.handed);
        if (!c.handed)
            continue;
        HandCursor cursor;
        host::Cursor* previous = host::services().cursor;
        // The services keep a plain pointer to this local cursor, so the previous one has to be
        // put back before the case ends.
        host::services().cursor = &cursor;
        player->addSizeLevel(0.5f, 1.0f, 0);
        player->respawn();
        // Three seconds in 90 frames: the cursor swings 10 x 12 = 120 px right and back, and 15 x
        // 6 = 90 px down and back, with a click at frames 0, 25, 50 and 75. Nothing is compared
        // afterwards; the case holds if steering, moving and drawing get through whatever the file
        // set.
        for (int i = 0; i < 90; ++i) {
            cursor.at.x += i % 20 < 10 ? 12 : -12;
            cursor.at.y += i % 30 < 15 ? 6 : -6;
            if (i % 25 == 0)
                player->onLeftButtonDown();
            f.stage.frame(1.0f / 30.0f);
        }
        RecordingCanvas canvas;
        f.stage.root().draw(canvas);
        host::services().cursor = previous;
    }
}
