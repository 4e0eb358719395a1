/*
 * Checks how a food total grows, which rank and savers it earns, and how it is kept in a four-byte
 * file. The first tests work in memory; the others run load and save in a scratch game folder and
 * compare the raw bytes left on disk. The file tests share one rule: a save writes only after load
 * or markLoaded, and a file that was there but failed to open blocks later saves. File errors are
 * forced through a global fault hook, which has to be cleared again before other code touches
 * files.
 */
#include "game/flow/FoodBank.h"

#include "host/Files.h"
#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

TEST(FoodBank, AddStopsAtTenMillionWithoutWrapping)
{
    // The last gain, 0xfff0bdc0, is -1000000 stored in 32 unsigned bits. It counts as 4293967296
    // points, so the total goes to the cap instead of down.
    const struct {
        std::uint32_t start;
        std::uint32_t gain;
        std::uint32_t total;
    } cases[] = {
        { 0, 250, 250 },
        { 9999998, 5, 10000000 },
        { 9999990, 10, 10000000 },
        { 10, 0xffffffffu, 10000000 }, // the 32-bit sum would wrap to 9
        { 0, 0xfff0bdc0u, 10000000 },
    };
    for (const auto& c : cases) {
        FoodBank bank;
        bank.add(c.start);
        bank.add(c.gain);
        EXPECT_EQ(bank.points(), c.total) << c.start << " + " << c.gain;
    }
}

TEST(FoodBank, RanksAndSaversByPoints)
{
    // Pairs such as 499 and 500 or 9999 and 10000 sit on both sides of a step, so an off-by-one in
    // a threshold fails. Rank and savers step separately: from 4000 to 9999 the savers stay at 4
    // while the rank still changes.
    const struct {
        std::uint32_t points;
        const char* rank;
        int savers;
    } cases[] = {
        { 0, "Newbie Nibbler", 0 },
        { 99, "Newbie Nibbler", 0 },
        { 100, "Bottom Feeder", 0 },
        { 499, "Shark-bait", 0 },
        { 500, "Small Fry", 1 },
        { 1249, "Hungry Hunter", 1 },
        { 1250, "Persistent Predator", 1 },
        { 1500, "Greedy Gobbler", 2 },
        { 2999, "Angler Wrangler", 2 },
        { 3000, "Marine Masticator", 3 },
        { 3999, "Sturgeonator", 3 },
        { 4000, "Gnarly Gnasher", 4 },
        { 6999, "Divine Diner", 4 },
        { 7999, "Champion Chomper", 4 },
        { 8999, "Perfect Predator", 4 },
        { 9000, "Zorvin Fanatic", 4 },
        { 9999, "Zorvin Fanatic", 4 },
        { 10000, "Zorvin Fanatic", 5 },
        { 10000000, "Zorvin Fanatic", 5 },
    };
    for (const auto& c : cases) {
        FoodBank bank;
        bank.add(c.points);
        EXPECT_EQ(bank.rankTitle(), c.rank) << c.points;
        EXPECT_EQ(bank.saversUnlocked(), c.savers) << c.points;
    }
    const char* const names[]
        = { "Sunken Treasure", "Starfish Reef", "Underwater Cave", "Deep Sea", "Lost City", "Shark Reef" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FoodBank::saverName(i), names[i]);
    // An index off either end gives the last name, the same as index 5, rather than an empty
    // string or a read outside the names.
    EXPECT_EQ(FoodBank::saverName(-1), "Shark Reef");
    EXPECT_EQ(FoodBank::saverName(99), "Shark Reef");
}

// A fresh copy of the game folder without a food bank, so no test writes
// the build's.
class FoodBankFile : public ::testing::Test {
protected:
    FoodBankFile() { std::filesystem::remove(game.dir.file("config/foodBank.dat")); }
    // AFailedSaveKeepsTheOldFileAndIsIgnored leaves its hook set and relies on this to clear it;
    // otherwise the next test's renames would fail too.
    ~FoodBankFile() override { host::setFileFaultHook({}); }

    std::string bytes() const { return game.dir.read("config/foodBank.dat"); }
    void write(const std::string& bytes) const { game.dir.write("config/foodBank.dat", bytes); }

    GameFolder game;
    // Must stay declared after game: members are initialized in declaration order, and this one
    // calls into game.
    const std::string path = game.gamePath("config\\foodBank.dat");
};

TEST_F(FoodBankFile, SavesFourBytesLittleEndianAndReadsThemBack)
{
    FoodBank bank;
    // Without a load or this call, save would leave the disk alone and there would be no bytes to
    // compare.
    bank.markLoaded();
    // 9991764 in decimal, just under the cap, so the value is stored unclamped and its three low
    // bytes all differ.
    bank.add(0x00987654);
    bank.save(path);
    // The length is given because the last byte is zero; built from the bare literal, the string
    // would end after three bytes.
    EXPECT_EQ(bytes(), std::string("\x54\x76\x98\x00", 4));
    FoodBank read;
    read.load(path);
    EXPECT_EQ(read.points(), 0x00987654u);
}

TEST_F(FoodBankFile, AMissingFileReadsAsNothingAndIsWrittenAtOnce)
{
    FoodBank bank;
    // Points added before the load show that a missing file resets the total to 0 instead of
    // leaving the 700.
    bank.add(700);
    bank.load(path);
    EXPECT_EQ(bank.points(), 0u);
    EXPECT_EQ(bytes(), std::string(4, '\0'));
}

TEST_F(FoodBankFile, TheFileIsReadAsItIs)
{
    const struct {
        std::string file;
        std::uint32_t points;
    } cases[] = {
        // Bytes the file lacks keep what the total held before.
        { "", 0x11223344 },
        { std::string("\xaa\xbb", 2), 0x1122bbaa },
        { std::string("\x01\x02\x03\x04\x05", 5), 0x04030201 },
        // Above the cap: kept as read.
        { std::string("\xff\xff\xff\xff", 4), 0xffffffff },
    };
    for (const auto& c : cases) {
        FoodBank bank;
        // The first load sets the total to 0x11223344, so the second shows which bytes it
        // replaces. With the file AA BB only the low two change, giving 0x1122bbaa; a fifth byte
        // is ignored.
        write("\x44\x33\x22\x11");
        bank.load(path);
        write(c.file);
        bank.load(path);
        EXPECT_EQ(bank.points(), c.points) << c.file.size() << " bytes";
    }
}

TEST_F(FoodBankFile, AFailedSaveKeepsTheOldFileAndIsIgnored)
{
    write(std::string("\x07\x00\x00\x00", 4));
    // Returning true makes that operation fail. Only the rename fails here, so the old 7 must
    // survive a save that got as far as putting its new file in place.
    host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
        return operation == host::FileOperation::rename;
    });
    FoodBank bank;
    bank.markLoaded();
    bank.add(1234);
    bank.save(path);
    EXPECT_EQ(bytes(), std::string("\x07\x00\x00\x00", 4));
}

TEST_F(FoodBankFile, SavesWriteOnlyAfterALoadReadTheFileOrFoundNone)
{
    const std::string old("\x07\x00\x00\x00", 4);
    // Each bank adds 6 after the load, so the saved byte tells what was read: 7 + 6 is 0x0d, a
    // lone byte 1 gives 7, and an empty or absent file gives 6. The bank that never loaded leaves
    // the old 7.
    const struct {
        const char* what;
        std::optional<std::string> file; // none: no file at the load
        bool load;
        std::string saved;
    } cases[] = {
        { "never loaded", old, false, old },
        { "read", old, true, std::string("\x0d\x00\x00\x00", 4) },
        { "read short", std::string("\x01", 1), true, std::string("\x07\x00\x00\x00", 4) },
        { "read empty", std::string(), true, std::string("\x06\x00\x00\x00", 4) },
        { "none there", std::nullopt, true, std::string("\x06\x00\x00\x00", 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case saved, or "none there" would find a file.
        std::filesystem::remove(game.dir.file("config/foodBank.dat"));
        if (c.file)
            write(*c.file);
        FoodBank bank;
        if (c.load)
            bank.load(path);
        bank.add(6);
        bank.save(path);
        EXPECT_EQ(bytes(), c.saved);
    }
}

TEST_F(FoodBankFile, AFileThereThatCannotBeOpenedIsNeverWritten)
{
    namespace fs = std::filesystem;
    const std::string old("\x07\x00\x00\x00", 4);
    for (const bool loop : { true, false }) {
        SCOPED_TRACE(loop ? "a link to itself" : "a failing open");
        fs::remove(game.dir.file("config/foodBank.dat"));
        if (loop) {
            // Opens fail with ELOOP, for root too.
            fs::create_symlink("foodBank.dat", game.dir.file("config/foodBank.dat"));
        } else {
            write(old);
            host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
                return operation == host::FileOperation::open;
            });
        }
        FoodBank bank;
        bank.add(500);
        testing::internal::CaptureStderr();
        bank.load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        // From here on opens work again, so in the second pass only the bank's memory of the
        // failed load can keep the file from being written.
        host::setFileFaultHook({});
        EXPECT_EQ(bank.points(), 0u);
        EXPECT_NE(said.find("foodBank.dat"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

        bank.add(12);
        // Neither markLoaded nor a second load may lift the block; a save follows each of them.
        bank.markLoaded();
        bank.save(path);
        bank.load(path);
        bank.save(path);
        if (loop) {
            // The link cannot be read through, so its survival is the evidence: a rename onto it
            // would have put a regular file there.
            EXPECT_TRUE(fs::is_symlink(game.dir.file("config/foodBank.dat")));
        } else {
            EXPECT_EQ(bytes(), old);
        }
        // Looks for names that begin with "foodBank.dat.", which a half-done save could have left;
        // rfind from position 0 matches only at the start.
        for (const auto& entry : fs::directory_iterator(game.dir.file("config")))
            EXPECT_EQ(entry.path().filename().string().rfind("foodBank.dat.", 0), std::string::npos)
                << "a file left beside it: " << entry.path();
    }
}

// The line about a food bank that cannot be read names it as every line
// about a user's file does: a byte of no printable character spelled \xNN.
TEST(FoodBankLine, NamesTheFileWithItsOddBytesSpelledOut)
{
    GameFolder game;
    // The literal is split because B is a hex digit and would otherwise be taken as part of the
    // \x01 escape.
    const std::string name = "config/food\x01"
                             "Bank\xFF.dat";
    game.dir.write(name, std::string(4, '\0'));
    host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
        return operation == host::FileOperation::open;
    });
    FoodBank bank;
    testing::internal::CaptureStderr();
    bank.load(game.dir.file(name));
    const std::string said = testing::internal::GetCapturedStderr();
    host::setFileFaultHook({});
    const std::string shown = game.dir.path() + "/config/food\\x01Bank\\xFF.dat: ";
    EXPECT_EQ(said.rfind(shown, 0), 0u) << said;
    EXPECT_NE(said.find("; the food bank is not saved in this run\n"), std::string::npos) << said;
}

} // namespace
