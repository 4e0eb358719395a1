/*
 * Checks how the player's files are opened, saved and tidied up, on real files in a temporary
 * folder. Failures come from two sources: actual file system states, such as a pipe or a missing
 * folder, and a fault hook that makes a chosen operation fail. The hook is set through a free
 * function and stays in force until replaced, so tests clear it before steps that must succeed.
 */
#include "host/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class UserFile : public ::testing::Test {
protected:
    // Clears the hook even when an ASSERT leaves a test early; otherwise it would stay set for the
    // next test, with references to locals that are gone.
    ~UserFile() override { host::setFileFaultHook({}); }

    // What openUserFile gives for the name in the folder: the bytes read,
    // or "refused: " and the reason.
    std::string open(const std::string& name) const
    {
        std::string why;
        std::FILE* file = host::openUserFile(dir.path() + "\\" + name, why);
        if (!file)
            return "refused: " + why;
        std::string bytes;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, got);
        std::fclose(file);
        return bytes;
    }

    TempDir dir;
};

TEST_F(UserFile, OpensOnlyARegularFileWithinTheBound)
{
    // The bound itself is allowed: a file of 1048576 bytes opens, one byte more is refused.
    const std::size_t bound = host::maxUserFileBytes;
    const std::string full(bound, 'x');
    dir.write("Scores.dat", "scores");
    dir.write("full.dat", full);
    dir.write("over.dat", full + "x");
    dir.write("big.dat", std::string(2 * bound, 'x'));
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // missing check here would hang the test or read without end.
    ASSERT_EQ(::mkfifo(dir.file("fifo.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.file("zero.dat"));
    // A link is judged by its target: this one leads to a regular file and opens, the one to a
    // device is refused.
    fs::create_symlink("Scores.dat", dir.file("link.dat"));
    fs::create_directory(dir.file("folder.dat"));
    const struct {
        const char* name;
        std::string gives;
    } cases[] = {
        { "scores.DAT", "scores" },
        { "full.dat", full },
        { "link.dat", "scores" },
        { "over.dat", "refused: is longer than 1048576 bytes" },
        { "big.dat", "refused: is longer than 1048576 bytes" },
        // Neither blocks nor streams.
        { "fifo.dat", "refused: is not a regular file" },
        { "zero.dat", "refused: is not a regular file" },
        { "folder.dat", "refused: is not a regular file" },
        { "missing.dat", "refused: cannot be opened (No such file or directory)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.name), c.gives);
    }
    // Scores.dat opened a moment ago in the table, so the refusal now comes from the hook alone.
    host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
        return operation == host::FileOperation::open;
    });
    EXPECT_EQ(open("Scores.dat"), "refused: cannot be opened (Input/output error)");
}

TEST_F(UserFile, TheLeftoversOfKilledSavesAreRemovedAndNothingElse)
{
    // A save killed before its rename leaves its temporary: the name the
    // save writes to.
    fs::create_directory(dir.file("config"));
    std::string temporary;
    // The hook serves as a spy here: it notes the name being written and returns false, so the
    // save goes on and succeeds.
    host::setFileFaultHook([&](host::FileOperation operation, std::string_view path) {
        if (operation == host::FileOperation::write)
            temporary = fs::path(path).filename().string();
        return false;
    });
    ASSERT_TRUE(host::replaceFile(dir.path() + "\\config\\Scores.dat", "scores"));
    host::setFileFaultHook({});
    // The save's own temporary is listed beside two made by hand, which ties the pattern being
    // removed to the name a save really uses.
    const std::string leftovers[] = { temporary, "Scores.dat.new-Ab12yZ", "Scores.dat.new-000000" };
    // Names that come close to the pattern of six letters or digits after ".new-". The last two
    // fit it in full and are kept for being a folder and a link.
    const std::string kept[] = {
        "Scores.dat",
        "Scores.dat.new-Ab12y", // five
        "Scores.dat.new-Ab12yZ7", // seven
        "Scores.dat.new-Ab-2yZ", "Scores.dat.new-Ab.2yZ",
        "scores.dat.new-Ab12yZ", // another case
        "Scores.dat.old-Ab12yZ", "XScores.dat.new-Ab12yZ", "Other.dat.new-Ab12yZ",
        "Scores.dat.new-folder", // a folder
        "Scores.dat.new-linked", // a link
    };
    // The rename took the real temporary away, so it is made again here as a killed save would
    // leave it.
    for (const std::string& name : leftovers)
        dir.write("config/" + name, "partial");
    // Scores.dat is left alone, since the save above made it and its bytes are compared at the
    // end.
    for (const std::string& name : kept) {
        if (name == "Scores.dat.new-folder")
            fs::create_directory(dir.file("config/" + name));
        else if (name == "Scores.dat.new-linked")
            fs::create_symlink("Scores.dat", dir.file("config/" + name));
        else if (name != "Scores.dat")
            dir.write("config/" + name, "kept");
    }
    // The file's name as written resolves to the one on disk.
    host::removeLeftoverTemporaries(dir.path() + "\\CONFIG\\scores.DAT");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.file("config")))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(dir.read("config/Scores.dat"), "scores");
}

TEST_F(UserFile, AFailedSaveSaysWhichFileAndWhy)
{
    const std::string path = dir.path() + "\\config\\Options.xml";
    // The defaults let the first four rows name just the failing step; the last gives a name of
    // its own and the form expected in the message, where byte 0x01 becomes the four characters
    // \x01.
    const struct {
        const char* what;
        host::FileOperation failing;
        const char* name = "Options.xml";
        const char* shown = "Options.xml"; // as the line names it
    } cases[] = {
        { "open", host::FileOperation::open },
        { "write", host::FileOperation::write },
        { "sync", host::FileOperation::sync },
        { "rename", host::FileOperation::rename },
        // The bytes of the name that are no text are spelled out.
        { "write of a name holding a control byte and no UTF-8", host::FileOperation::write,
            "Opt\x01ions\xFF.xml", "Opt\\x01ions\\xFF.xml" },
    };
    fs::create_directory(dir.file("config"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::setFileFaultHook(
            [&](host::FileOperation operation, std::string_view) { return operation == c.failing; });
        // Capture starts right before the save and is read right after it, so the comparison
        // covers all that the save printed, and a second line would fail it.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host::saveUserFile(dir.path() + "\\config\\" + c.name, "new"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            dir.path() + "\\config\\" + c.shown + ": cannot be saved (Input/output error)\n");
        host::setFileFaultHook({});
    }
    // With the hook cleared the same path saves, and a success must print nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(host::saveUserFile(path, "saved"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("config/Options.xml"), "saved");
    // No folder to write in.
    fs::remove_all(dir.file("config"));
    // No hook is set now, so the reason in the message must come from the real failure, not from
    // the input/output error of the rows above.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host::saveUserFile(path, "new"));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), path + ": cannot be saved (No such file or directory)\n");
}

} // namespace
