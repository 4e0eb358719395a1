/*
 * Checks how paths with backslashes and letters of any case reach files on a case-sensitive disk.
 * Each test builds a small tree in a temporary folder, passes paths to the functions that resolve,
 * open, look for or search for files, and compares the outcome with the names on disk. Hooks can
 * replace a path or fail an open, and folder listings can be kept between calls. These settings
 * and the working directory outlast a single test, so a test that changes one puts it back.
 */
#include "host/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A tree as the data has it: two folders whose names differ only in case,
// mixed-case file names and a case-duplicate file. Each test runs with the
// folders listed anew by every call, as outside a run, and with the listings
// kept, as in a run.
class Files : public ::testing::TestWithParam<bool> {
protected:
    Files()
    {
        // Files whose names differ only in case hold different text, so reading one tells which
        // was found.
        dir.write("config/Stages/MenuStage/menu.xml", "menu");
        dir.write("config/stages/stageManifest.xml", "manifest");
        dir.write("config/stages/ssManifest.xml", "saver");
        dir.write("Data/Fish/Shark.PNG", "image");
        dir.write("Data/Fish/_shark.png", "mask");
        dir.write("Data/Fish/_Shark.jpg", "other mask");
        dir.write("Data/Fish/a.txt", "lower");
        dir.write("Data/Fish/A.txt", "upper");
        host::keepFolderListings(GetParam());
    }
    // Runs before the temporary folder is removed, and leaves the next test with no kept listings.
    ~Files() override { host::keepFolderListings(false); }

    // The Windows-form path under the tree, and what it resolves to there.
    std::string windows(const std::string& path) const { return dir.path() + "\\" + path; }
    // The expected form: forward slashes and the names as they are on disk.
    std::string onDisk(const std::string& path) const { return dir.path() + "/" + path; }

    TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Listings, Files, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Kept" : "ListedAnew"; });

TEST_P(Files, ResolvesEachComponentExactFirstThenFirstCaseMatch)
{
    // Each component is settled before the next is looked at. In "DATA\FISH\a.TXT" neither file
    // matches exactly, and "A.txt" comes before "a.txt" in byte order, so the upper-case one wins;
    // written as "a.txt" the exact name is taken. A trailing separator and the components "." and
    // ".." are kept.
    const struct {
        const char* written;
        const char* resolved;
    } cases[] = {
        { "config\\stages\\stageManifest.xml", "config/stages/stageManifest.xml" },
        { "config\\stages\\SSMANIFEST.XML", "config/stages/ssManifest.xml" },
        { "config/stages\\ssmanifest.xml", "config/stages/ssManifest.xml" },
        { "config\\Stages\\menustage\\MENU.xml", "config/Stages/MenuStage/menu.xml" },
        // "STAGES" matches both folders; "Stages" comes first in byte order and
        // the search does not go back to try the other one.
        { "CONFIG\\STAGES\\stageManifest.xml", "config/Stages/stageManifest.xml" },
        { "data\\fish\\shark.png", "Data/Fish/Shark.PNG" },
        { "Data\\Fish\\a.txt", "Data/Fish/a.txt" },
        { "DATA\\FISH\\a.TXT", "Data/Fish/A.txt" },
        // From the first missing component on, the path stays as written.
        { "config\\stages\\New.xml", "config/stages/New.xml" },
        { "config\\Missing\\Deeper\\x.XML", "config/Missing/Deeper/x.XML" },
        { "config\\STAGES\\", "config/Stages/" },
        { "config\\.\\stages\\..\\Stages", "config/./stages/../Stages" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::resolvePath(windows(c.written)), onDisk(c.resolved)) << c.written;
    EXPECT_EQ(host::resolvePath(""), "");
}

TEST_P(Files, RelativePathsResolveFromTheWorkingDirectory)
{
    // The checks in between are EXPECTs, which do not leave the test, so the line that restores
    // the folder is reached even when one fails.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(host::resolvePath("CONFIG\\stages\\SSManifest.xml"), "config/stages/ssManifest.xml");
    EXPECT_TRUE(host::fileExists("data\\fish"));
    // An empty folder stands for the working directory, and the name comes back without a path.
    EXPECT_EQ(host::findFirstFile("", "CON"), "config");
    std::filesystem::current_path(saved);
}

TEST_P(Files, ANewWorkingFolderIsListedAfreshAndOneThatCannotBeEnteredIsNotTaken)
{
    // Restores the folder in its destructor, because a failed ASSERT below returns early.
    struct BackHome {
        std::filesystem::path saved = std::filesystem::current_path();
        ~BackHome() { std::filesystem::current_path(saved); }
    } back;
    TempDir other;
    // Both trees have a folder "config", so a listing kept under that relative name from the first
    // would give wrong answers in the second.
    other.write("config/other.xml", "other");
    ASSERT_TRUE(host::setWorkingFolder(dir.path()));
    EXPECT_TRUE(host::fileExists("CONFIG\\stages\\SSManifest.xml"));
    EXPECT_FALSE(host::fileExists("config\\OTHER.xml"));

    ASSERT_TRUE(host::setWorkingFolder(other.path()));
    // The temporary path may lead through links, while the current path is reported without them;
    // canonical makes the two comparable.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(other.path()));
    EXPECT_TRUE(host::fileExists("config\\OTHER.xml")) << "the listings of the folder left are dropped";
    EXPECT_FALSE(host::fileExists("CONFIG\\stages\\SSManifest.xml"));

    // One path does not exist and the other is a file. Neither can be entered, and the folder in
    // use stays as it was.
    for (const std::string& path : { other.file("gone"), other.file("config/other.xml") }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(host::setWorkingFolder(path));
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(other.path()));
        EXPECT_TRUE(host::fileExists("config\\OTHER.xml"));
    }
}

TEST_P(Files, OpensForReadingAnyCase)
{
    std::FILE* f = host::openFile(windows("DATA\\fish\\SHARK.png"), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled and longer than the five bytes read, so the text ends in a null for the
    // comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
    EXPECT_STREQ(text, "image");
    std::fclose(f);
    EXPECT_EQ(host::openFile(windows("data\\fish\\whale.png"), "rb"), nullptr);
}

TEST_P(Files, WritingFindsExistingNamesAndCreatesTheMissingOneAsWritten)
{
    // An existing file is rewritten under the name it has. Creating the name as written would
    // leave two files that differ only in case.
    std::FILE* f = host::openFile(windows("CONFIG\\stages\\STAGEMANIFEST.XML"), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("rewritten", f);
    std::fclose(f);
    EXPECT_EQ(dir.read("config/stages/stageManifest.xml"), "rewritten");
    EXPECT_FALSE(std::filesystem::exists(onDisk("config/stages/STAGEMANIFEST.XML")));

    // The folder resolves to "Stages", the first match in byte order, while the new file keeps its
    // own spelling.
    f = host::openFile(windows("config\\STAGES\\NewFile.Dat"), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(onDisk("config/Stages/NewFile.Dat")));

    // Opening for writing creates a file but no folders.
    EXPECT_EQ(host::openFile(windows("config\\nowhere\\x.dat"), "wb"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(onDisk("config/nowhere")));
}

TEST_P(Files, ExistenceFollowsTheSameResolution)
{
    EXPECT_TRUE(host::fileExists(windows("Config\\STAGES\\MenuStage\\Menu.XML")));
    EXPECT_TRUE(host::fileExists(windows("config\\stages")));
    // Resolved into "Stages", which has no manifest.
    EXPECT_FALSE(host::fileExists(windows("config\\STAGES\\stageManifest.xml")));
    EXPECT_FALSE(host::fileExists(windows("config\\stages\\missing.xml")));
}

TEST_P(Files, AMissingNameIsToldFromOneThatCannotBeOpened)
{
    namespace fs = std::filesystem;
    // The first link points to itself and the second to a name that does not exist: both names are
    // in the folder, yet neither can be opened.
    fs::create_symlink("loop.dat", onDisk("Data/loop.dat"));
    fs::create_symlink("nowhere.dat", onDisk("Data/Dangling.dat"));
    const struct {
        const char* written;
        bool opens;
        bool missing;
    } cases[] = {
        { "DATA\\FISH\\shark.png", true, false },
        { "Data\\Fish\\whale.png", false, true },
        { "Data\\Whales\\whale.png", false, true },
        // A file where a folder should be.
        { "Data\\Fish\\a.txt\\x.dat", false, true },
        // Names that are there and lead nowhere, in any case.
        { "data\\LOOP.dat", false, false },
        { "Data\\dangling.DAT", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::FILE* file = host::openFile(windows(c.written), "rb");
        EXPECT_EQ(file != nullptr, c.opens);
        if (file)
            std::fclose(file);
        EXPECT_EQ(host::fileMissing(windows(c.written)), c.missing);
    }
    // An open the fault hook fails is of a file that is there.
    host::setFileFaultHook([](host::FileOperation, std::string_view) { return true; });
    // The hook returns true for every operation, so the open fails although the file is there, and
    // fileMissing must not take that for absence.
    EXPECT_EQ(host::openFile(windows("Data\\Fish\\Shark.PNG"), "rb"), nullptr);
    EXPECT_FALSE(host::fileMissing(windows("Data\\Fish\\Shark.PNG")));
    // An empty hook removes the one set, which would otherwise fail the opens of later tests.
    host::setFileFaultHook({});
}

// A link that leads nowhere is a name that is there (fileMissing) but no
// file; as the exact name of a component it loses to a name of another case
// that leads to a file.
TEST_P(Files, ANameThatLeadsNowhereIsNoFileAndLosesToAnotherCaseThatIsOne)
{
    namespace fs = std::filesystem;
    fs::create_symlink("nowhere.dat", onDisk("Data/Dangling.dat"));
    // The exact name "shark.png" now exists but leads nowhere, so "Shark.PNG" is chosen instead.
    // "Link.png" leads to a file and therefore keeps its place as the exact match.
    fs::create_symlink("nowhere.png", onDisk("Data/Fish/shark.png"));
    fs::create_symlink("Shark.PNG", onDisk("Data/Fish/Link.png"));
    const struct {
        const char* written;
        const char* resolved;
        bool exists;
        const char* bytes; // what an open reads; none when it fails
    } cases[] = {
        { "Data\\Dangling.dat", "Data/Dangling.dat", false, nullptr },
        { "data\\DANGLING.DAT", "Data/Dangling.dat", false, nullptr },
        { "Data\\Fish\\shark.png", "Data/Fish/Shark.PNG", true, "image" },
        { "Data\\Fish\\Link.png", "Data/Fish/Link.png", true, "image" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(host::resolvePath(windows(c.written)), onDisk(c.resolved));
        EXPECT_EQ(host::fileExists(windows(c.written)), c.exists);
        EXPECT_FALSE(host::fileMissing(windows(c.written)));
        std::FILE* file = host::openFile(windows(c.written), "rb");
        ASSERT_EQ(file != nullptr, c.bytes != nullptr);
        if (!file)
            continue;
        char text[8] = {};
        // One byte is held back so that the text always ends in a null.
        std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        EXPECT_STREQ(text, c.bytes);
    }
}

TEST_P(Files, PathHookStandsItsReplacementInForOpensAndQueries)
{
    // The hook answers with a path to use in place of the one asked for, or with nothing to let it
    // resolve as usual. Its own searches are case-sensitive, so "ssManifest.xml" passes through
    // untouched.
    host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
        if (path.find("Shark") != std::string_view::npos)
            return onDisk("Data/Fish/a.txt");
        if (path.find("menu") != std::string_view::npos)
            return onDisk("nowhere/menu.xml");
        return std::nullopt;
    });
    EXPECT_EQ(host::resolvePath(windows("DATA\\fish\\Shark.PNG")), onDisk("Data/Fish/a.txt"));
    std::FILE* file = host::openFile(windows("Data\\Fish\\Shark.PNG"), "rb");
    ASSERT_NE(file, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 5u);
    EXPECT_STREQ(text, "lower");
    std::fclose(file);
    // The file is on disk, but its replacement lies in a folder that does not exist.
    EXPECT_FALSE(host::fileExists(windows("config\\Stages\\MenuStage\\menu.xml"))) << "a hook fails a file";
    EXPECT_TRUE(host::fileExists(windows("config\\stages\\ssManifest.xml")))
        << "paths it passes resolve as before";

    host::setPathHook({});
    EXPECT_TRUE(host::fileExists(windows("config\\Stages\\MenuStage\\menu.xml")));
}

TEST_P(Files, FindsTheFirstFileStartingWithAName)
{
    // The folder and the prefix both match in any case, and the folder may end in a separator or
    // not. Of several matches the first in byte order is returned: "_Shark.jpg" comes before
    // "_shark.png" because capitals sort first.
    const struct {
        const char* folder;
        const char* prefix;
        std::optional<std::string> found;
    } cases[] = {
        { "data\\FISH\\", "_shark.", "_Shark.jpg" },
        { "Data\\Fish\\", "_SHARK.", "_Shark.jpg" },
        { "Data\\Fish", "a.", "A.txt" },
        { "Data\\Fish\\", "_whale.", std::nullopt },
        { "Data\\Reef\\", "_shark.", std::nullopt },
        { "config\\stages\\", "SS", "ssManifest.xml" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::findFirstFile(windows(c.folder), c.prefix), c.found) << c.folder << c.prefix;
}

// Files made behind the service's back: listed anew, every call sees them at
// once; with the listings kept, the answers stay those of the first listing,
// without a look at the disk, until a write of ours or a word that the
// folders changed drops them all.
TEST_P(Files, FilesMadeBehindItsBackAreSeenAtOnceOrOnceTheListingsAreDropped)
{
    const bool kept = GetParam();
    // Writes with the standard library, so the service is not told of the new file.
    auto plant = [&](const std::string& name) { std::ofstream(onDisk("Data/Fish/" + name)) << "planted"; };
    // These three calls come before the planting so that the folder is already listed. Otherwise
    // the first listing would include the new files and both modes would answer alike.
    EXPECT_EQ(host::resolvePath(windows("data\\fish\\shark.png")), onDisk("Data/Fish/Shark.PNG"));
    EXPECT_FALSE(host::fileExists(windows("Data\\Fish\\whale.png")));
    EXPECT_EQ(host::findFirstFile(windows("Data\\Fish\\"), "_whale."), std::nullopt);
    plant("shark.png");
    plant("whale.png");
    plant("_whale.png");
    // Listed anew, the exact name "shark.png" now wins; the kept listing still knows only
    // "Shark.PNG".
    EXPECT_EQ(host::resolvePath(windows("data\\fish\\shark.png")),
        onDisk(kept ? "Data/Fish/Shark.PNG" : "Data/Fish/shark.png"));
    EXPECT_EQ(host::fileExists(windows("Data\\Fish\\whale.png")), !kept);
    EXPECT_EQ(host::fileMissing(windows("Data\\Fish\\whale.png")), kept);
    EXPECT_EQ(host::findFirstFile(windows("Data\\Fish\\"), "_whale.").has_value(), !kept);

    // The two writes land under "config" while the planted files are in "Data/Fish", which shows
    // that a write drops the listings of all folders, not just its own.
    const struct {
        const char* drop;
        std::function<void()> run;
    } drops[] = {
        { "a file written", [&] { std::fclose(host::openFile(windows("config\\written.dat"), "wb")); } },
        { "a file replaced", [&] { host::replaceFile(windows("config\\stages\\ssManifest.xml"), "new"); } },
        { "the word", [] { host::forgetFolderListings(); } },
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.drop);
        // Each round needs a new name, since the checks at the end of the round before listed the
        // folder again with everything planted so far.
        const std::string name = std::string("ray ") + d.drop + ".png";
        plant(name);
        EXPECT_EQ(host::fileExists(windows("DATA\\Fish\\" + name)), !kept);
        d.run();
        EXPECT_TRUE(host::fileExists(windows("DATA\\Fish\\" + name)));
        // With the listings dropped, both modes see the exact name planted earlier.
        EXPECT_EQ(host::resolvePath(windows("data\\fish\\shark.png")), onDisk("Data/Fish/shark.png"));
    }
}

} // namespace
