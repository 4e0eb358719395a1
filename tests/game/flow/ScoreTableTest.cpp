/*
 * Checks a table of the ten best scores, first in memory and then through its file. The expected
 * file bytes are put together by small helpers here, so a mistake in the table's own writer cannot
 * hide behind its reader. The file tests share a fixture that gives each test an empty working
 * directory and counts the lines a load prints to standard error. Their usual path is load,
 * insert, save, and what the load met decides whether the save may touch the file: an absent or
 * readable file allows it, a refused or unopenable one does not.
 */
#include "game/flow/ScoreTable.h"

#include "ScoreFolder.h"
#include "host/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File bytes written out by hand: a little-endian word, a zero-filled name
// field.
std::string word(std::uint32_t value)
{
    // Each cast keeps the low eight bits, so 0xFEED becomes ED FE 00 00. The braces build the
    // string from four characters, which keeps the zero bytes.
    return { char(value), char(value >> 8), char(value >> 16), char(value >> 24) };
}

std::string field(const std::string& name, std::size_t size)
{
    // A name as long as the field or longer fills it with no closing zero; zeros inside the name
    // are kept.
    std::string bytes = name.substr(0, size);
    bytes.resize(size, '\0');
    return bytes;
}

// Twelve bytes: the magic, version 2 and the best stage. With the 20 bytes of each record, a full
// table makes 12 + 10 * 20 = 212.
std::string header(std::uint32_t bestStage) { return word(0xFEED) + word(2) + word(bestStage); }
std::string record(const std::string& name, std::uint32_t score) { return field(name, 16) + word(score); }

std::vector<std::string> names(const ScoreTable& table)
{
    std::vector<std::string> all;
    for (int i = 0; i < table.count(); ++i)
        all.push_back(table.nameAt(i));
    return all;
}

// Signed 64 bits hold each unsigned 32-bit score as well as the -1 that stands for a row out of
// range.
std::vector<std::int64_t> scores(const ScoreTable& table)
{
    std::vector<std::int64_t> all;
    for (int i = 0; i < table.count(); ++i)
        all.push_back(table.scoreAt(i));
    return all;
}

// Ten entries "e0" to "e9" scoring 1000, 900, ..., 100.
ScoreTable fullTable()
{
    ScoreTable table;
    // Falling scores with no two equal, so the order of the names does not depend on how ties are
    // placed: "e4" has 600, "e9" has 100.
    for (int i = 0; i < 10; ++i)
        table.insert("e" + std::to_string(i), std::uint32_t(1000 - 100 * i));
    return table;
}

TEST(ScoreTable, InsertPlacesANewScoreAboveItsEqualsAndKeepsTen)
{
    using Names = std::vector<std::string>;
    const struct {
        std::uint32_t score;
        Names after;
    } cases[] = {
        // Equal to the tenth: the new entry is tenth, the old tenth goes.
        { 100, { "e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "new" } },
        // Below all ten: dropped at once.
        { 99, { "e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9" } },
        { 0, { "e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9" } },
        // In the middle: the last one drops off.
        { 550, { "e0", "e1", "e2", "e3", "e4", "new", "e5", "e6", "e7", "e8" } },
        { 600, { "e0", "e1", "e2", "e3", "new", "e4", "e5", "e6", "e7", "e8" } },
        { 1000, { "new", "e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8" } },
        // Unsigned: above every score a game can make.
        { 0xffffffffu, { "new", "e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // A fresh table for each case, since every insert that lands pushes an entry out. A score
        // of 600 goes to index 4, above "e4" which also has 600; 550 goes to index 5, between 600
        // and 500.
        ScoreTable table = fullTable();
        table.insert("new", c.score);
        EXPECT_EQ(names(table), c.after);
        EXPECT_EQ(table.count(), 10);
    }
}

TEST(ScoreTable, RanksAndLookupsCompareScoresUnsigned)
{
    // A rank is the index the score would take, which is the number of entries strictly above it.
    // 100 ties with the last entry and takes its index 9, 101 gets 9 as well, and 0 gets 10, past
    // the last row.
    ScoreTable table = fullTable();
    EXPECT_EQ(table.rankOf(0), 10);
    EXPECT_EQ(table.rankOf(100), 9);
    EXPECT_EQ(table.rankOf(101), 9);
    EXPECT_EQ(table.rankOf(1000), 0);
    EXPECT_EQ(table.scoreAt(9), 100);
    EXPECT_EQ(table.scoreAt(10), -1);
    EXPECT_EQ(table.scoreAt(-1), -1);
    EXPECT_EQ(table.nameAt(10), "");

    ScoreTable big;
    big.insert("top", 0xffffffffu);
    EXPECT_EQ(big.rankOf(0x80000000u), 1);
    // A stored score with all bits set must stay distinct from the -1 of a missing row.
    EXPECT_EQ(big.scoreAt(0), 4294967295);
    EXPECT_EQ(big.scoreAt(1), -1);
}

TEST(ScoreTable, NamesKeepSixteenCharactersWithoutATerminator)
{
    const struct {
        std::string given;
        std::string kept;
    } cases[] = {
        { "", "" },
        { "Ann", "Ann" },
        { "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP" },
        { "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP" },
        { std::string(40, 'z'), std::string(16, 'z') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ScoreTable table;
        // The score does not matter here; the single entry is at index 0 whatever its name, the
        // empty one included.
        table.insert(c.given, 7);
        EXPECT_EQ(table.nameAt(0), c.kept);
    }
}

TEST(ScoreTable, TheBestStageKeepsTheHighest)
{
    ScoreTable table;
    EXPECT_EQ(table.bestStage(), 0);
    table.updateBestStage(4);
    table.updateBestStage(2);
    EXPECT_EQ(table.bestStage(), 4);
    // A lower stage is ignored, a negative one too.
    table.updateBestStage(-3);
    EXPECT_EQ(table.bestStage(), 4);
}

TEST(ScoreTable, DefaultEntriesTopTheTableUpToTenByScore)
{
    ScoreTable normal;
    normal.insert("A", 5000);
    normal.insert("B", 2800);
    normal.insert("C", 100);
    ScoreTable timed = fullTable();
    // The three entries of the first table leave seven places, filled by the defaults from 3000
    // down in steps of 200 to 1800. The default 2800 lands above B's equal score, and C stays with
    // its 100 although the unused default 1600 is higher.
    fillDefaultScores(normal, timed);
    EXPECT_EQ(names(normal),
        (std::vector<std::string> {
            "A", "Sephi", "Sephi", "B", "Sephi", "Sephi", "Sephi", "Sephi", "Sephi", "C" }));
    EXPECT_EQ(scores(normal),
        (std::vector<std::int64_t> { 5000, 3000, 2800, 2800, 2600, 2400, 2200, 2000, 1800, 100 }));
    // The defaults take free places only: all ten entries stay, though each scores below 3000.
    EXPECT_EQ(names(timed), names(fullTable())) << "a full table takes none";

    ScoreTable empty;
    ScoreTable emptyTimed;
    fillDefaultScores(empty, emptyTimed);
    EXPECT_EQ(scores(emptyTimed),
        (std::vector<std::int64_t> { 3000, 2800, 2600, 2400, 2200, 2000, 1800, 1600, 1400, 1200 }));
    EXPECT_EQ(names(emptyTimed), std::vector<std::string>(10, "Mirk"));
    EXPECT_EQ(names(empty), std::vector<std::string>(10, "Sephi"));
}

// A score file under the game's own name, in a fresh working directory.
class ScoreFile : public ::testing::Test {
protected:
    std::string bytes() const { return folder.dir.read("config/scoreNormal.dat"); }
    void write(const std::string& bytes) const { folder.dir.write("config/scoreNormal.dat", bytes); }
    // Loads the file, saying how many lines went to standard error.
    long load(ScoreTable& table) const
    {
        // Only the load runs under the capture, so the count holds nothing from the rest of the
        // test. Whatever is said must name the file.
        testing::internal::CaptureStderr();
        table.load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!said.empty()) {
            EXPECT_NE(said.find("scoreNormal.dat"), std::string::npos) << said;
        }
        return std::count(said.begin(), said.end(), '\n');
    }

    // Built anew for each test, and it changes the working directory, which is what makes the
    // relative paths below land in the temporary folder.
    ScoreFolder folder;
    // Spelled with a backslash as the game does; the helpers above reach the same file with a
    // slash.
    const std::string path = "config\\scoreNormal.dat";
};

TEST_F(ScoreFile, OneEntryIsWrittenAsTheseBytes)
{
    ScoreTable table;
    // Stands in for a load: without one or the other, save writes nothing.
    table.markLoaded();
    table.updateBestStage(3);
    table.insert("Ann", 1234);
    table.save(path);
    // The length is passed because the literal holds zero bytes and would otherwise end at the
    // first. 12 bytes of header and 20 of record make 32; 1234 is 0x4D2, stored as D2 04 00 00.
    const std::string expected("\xed\xfe\0\0"
                               "\2\0\0\0"
                               "\3\0\0\0"
                               "Ann\0\0\0\0\0\0\0\0\0\0\0\0\0"
                               "\xd2\4\0\0",
        32);
    EXPECT_EQ(bytes(), expected);
}

TEST_F(ScoreFile, ReadBackKeepsTheOrderButReversesEqualScores)
{
    ScoreTable table;
    table.markLoaded();
    table.updateBestStage(6);
    table.insert("A", 500);
    table.insert("B", 500);
    table.insert("ABCDEFGHIJKLMNOP", 900);
    table.insert("C", 300);
    EXPECT_EQ(names(table), (std::vector<std::string> { "ABCDEFGHIJKLMNOP", "B", "A", "C" }));
    table.save(path);
    EXPECT_EQ(bytes(),
        header(6) + record("ABCDEFGHIJKLMNOP", 900) + record("B", 500) + record("A", 500) + record("C", 300));

    ScoreTable read;
    EXPECT_EQ(load(read), 0);
    // The file holds B before A. Reading places each record above its equals, as insert does, so A
    // ends up over B; another save and load would swap them again.
    EXPECT_EQ(names(read), (std::vector<std::string> { "ABCDEFGHIJKLMNOP", "A", "B", "C" }));
    EXPECT_EQ(scores(read), (std::vector<std::int64_t> { 900, 500, 500, 300 }));
    EXPECT_EQ(read.bestStage(), 6);
}

TEST_F(ScoreFile, WhatEachFileGivesAndWhetherItIsWrittenBack)
{
    std::string twelve = header(2);
    // Scores rise from 100 to 111, so the two lowest, "n0" and "n1", are the ones that fall out of
    // the ten.
    for (int i = 0; i < 12; ++i)
        twelve += record("n" + std::to_string(i), std::uint32_t(100 + i));
    const struct {
        const char* what;
        std::optional<std::string> file; // none: no file
        std::vector<std::string> names;
        int bestStage;
        bool written;
        long complaints;
    } cases[] = {
        { "no file", std::nullopt, {}, 0, true, 0 },
        { "header only", header(9), {}, 9, true, 0 },
        { "a trailing partial record", header(1) + record("Kim", 40) + record("Lou", 50).substr(0, 19),
            { "Kim" }, 1, true, 0 },
        { "a name without its score", header(1) + field("Kim", 16), {}, 1, true, 0 },
        { "the name up to its first zero", header(0) + field(std::string("Al\0ice", 6), 16) + word(5),
            { "Al" }, 0, true, 0 },
        { "twelve entries", twelve, { "n11", "n10", "n9", "n8", "n7", "n6", "n5", "n4", "n3", "n2" }, 2, true,
            0 },
        { "version 3", word(0xFEED) + word(3) + word(9) + record("Old", 70), {}, 0, false, 1 },
        { "version 1", word(0xFEED) + word(1) + word(9), {}, 0, false, 1 },
        { "the magic without a version", word(0xFEED), {}, 0, false, 1 },
        { "the magic and half a version", word(0xFEED) + "\2", {}, 0, false, 1 },
        // Not the magic: read as the legacy layout, which finds nothing.
        { "empty", std::string(), {}, 0, true, 0 },
        { "three bytes", std::string("\xed\xfe\0", 3), {}, 0, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left its saved file, and the case without a file needs it gone.
        fs::remove("config/scoreNormal.dat");
        if (c.file)
            write(*c.file);
        ScoreTable table;
        EXPECT_EQ(load(table), c.complaints);
        EXPECT_EQ(names(table), c.names);
        EXPECT_EQ(table.bestStage(), c.bestStage);

        // As the game goes on: defaults, a name entry, the save.
        table.fillDefaults("Sephi");
        table.insert("Zed", 99999);
        // Holds for a refused file too: the table goes on working in memory, and only the save is
        // withheld.
        EXPECT_EQ(table.count(), 10);
        EXPECT_EQ(table.nameAt(0), "Zed");
        table.save(path);
        if (c.written) {
            EXPECT_EQ(bytes().substr(0, 8), word(0xFEED) + word(2));
            EXPECT_EQ(bytes().size(), 12u + 10 * 20);
        } else {
            // Each case that is not written back has a file, so the optional is set here.
            EXPECT_EQ(bytes(), *c.file) << "the file stays as it was";
        }
    }
}

TEST_F(ScoreFile, TheLegacyLayoutIsReadInTextMode)
{
    // Records of a 15-byte name, one ignored byte and the score. Each CR LF
    // pair reads as one LF wherever it stands, so the record holding one
    // is read a byte further on; a lone CR and a 0x1A byte read as they are.
    const std::string file = word(5) + field("Bob", 15) + "x" + std::string("\r\n\1\0\0", 5)
        + "ABCDEFGHIJKLMNO" + "!" + std::string("\r\5\0\0", 4) + field("Cy", 15) + "y"
        + std::string("\x1a\0\0\0", 4) + field("Di", 15) + "z" + std::string("\7\0", 2);
    write(file);
    ScoreTable table;
    EXPECT_EQ(load(table), 0);
    // The first word is not the magic, so it is taken as the best stage itself, with the records
    // right behind it.
    EXPECT_EQ(table.bestStage(), 5);
    EXPECT_EQ(names(table), (std::vector<std::string> { "ABCDEFGHIJKLMNO", "Bob", "Cy" }));
    // 0A 01 00 00, 0D 05 00 00 and 1A 00 00 00; the last record is short.
    EXPECT_EQ(scores(table), (std::vector<std::int64_t> { 0x50d, 0x10a, 0x1a }));

    // Written back in the current layout.
    table.save(path);
    // The save adds the magic and version and widens the names to 16 bytes. The records now stand
    // in score order: 0x50d is 1293, 0x10a is 266 and 0x1a is 26.
    EXPECT_EQ(
        bytes(), header(5) + record("ABCDEFGHIJKLMNO", 0x50d) + record("Bob", 0x10a) + record("Cy", 0x1a));
}

TEST_F(ScoreFile, AFileThereThatCannotBeOpenedIsNeverWritten)
{
    const std::string old = header(4) + record("Old", 70);
    for (const bool loop : { true, false }) {
        SCOPED_TRACE(loop ? "a link to itself" : "a failing open");
        fs::remove("config/scoreNormal.dat");
        if (loop) {
            // Opens fail with ELOOP, for root too.
            fs::create_symlink("scoreNormal.dat", "config/scoreNormal.dat");
        } else {
            write(old);
            // Returning true makes the operation fail; here just the opens do, and the file itself
            // stays intact.
            host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
                return operation == host::FileOperation::open;
            });
        }
        ScoreTable table;
        EXPECT_EQ(load(table), 1);
        // Removed before the save, so that the save could open the file if it tried. What holds it
        // back is the failed load, which the markLoaded call below does not undo.
        host::setFileFaultHook({});
        EXPECT_EQ(table.count(), 0);

        table.insert("Zed", 500);
        table.markLoaded();
        table.save(path);
        if (loop) {
            // Asks about the link itself, since following it would fail. A save that replaced the
            // path would have left a plain file.
            EXPECT_TRUE(fs::is_symlink("config/scoreNormal.dat"));
        } else {
            EXPECT_EQ(bytes(), old);
        }
        EXPECT_EQ(folder.configEntries(), std::vector<std::string> { "scoreNormal.dat" });
    }
}

TEST_F(ScoreFile, ATableThatNeverLoadedWritesNothing)
{
    write(header(1) + record("Old", 70));
    ScoreTable table;
    // An entry in the table is not enough to allow a save: with neither load nor markLoaded, an
    // old file is kept and an absent one is not created.
    table.insert("New", 80);
    table.save(path);
    EXPECT_EQ(bytes(), header(1) + record("Old", 70));
    fs::remove("config/scoreNormal.dat");
    table.save(path);
    EXPECT_FALSE(fs::exists("config/scoreNormal.dat"));
}

TEST_F(ScoreFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporary)
{
    const std::string old = header(1) + record("Old", 70);
    for (const host::FileOperation failing : { host::FileOperation::open, host::FileOperation::write,
             host::FileOperation::sync, host::FileOperation::rename }) {
        SCOPED_TRACE(int(failing));
        write(old);
        ScoreTable table;
        // Loaded before the hook is set, because a failing open would make the load fail and the
        // save would then be skipped for that reason instead.
        EXPECT_EQ(load(table), 0);
        table.insert("New", 80);
        host::setFileFaultHook(
            [failing](host::FileOperation operation, std::string_view) { return operation == failing; });
        table.save(path);
        // Cleared in each round, or the load of the next one would meet the fault.
        host::setFileFaultHook({});
        EXPECT_EQ(bytes(), old);
        EXPECT_EQ(folder.configEntries(), std::vector<std::string> { "scoreNormal.dat" });
        EXPECT_EQ(names(table), (std::vector<std::string> { "New", "Old" })) << "nothing lost in memory";
    }
}

TEST_F(ScoreFile, TheGamesNameReadsAndReplacesAFileOfAnyCase)
{
    // Differs from the game's name in its capital S. The save must replace this file under its own
    // spelling; a second file beside it would show up in the list of entries.
    folder.dir.write("config/ScoreNormal.dat", header(2) + record("Old", 70));
    ScoreTable table;
    EXPECT_EQ(load(table), 0);
    EXPECT_EQ(names(table), std::vector<std::string> { "Old" });
    table.insert("New", 80);
    table.save(path);
    EXPECT_EQ(folder.configEntries(), std::vector<std::string> { "ScoreNormal.dat" });
    EXPECT_EQ(folder.dir.read("config/ScoreNormal.dat"), header(2) + record("New", 80) + record("Old", 70));
}

} // namespace
