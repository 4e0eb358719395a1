// The files the game keeps for the player, through whole headless runs:
// files that are no regular files or that are far too long, and what
// saves killed before their end left.
#include "GameAppRun.h"

#include "game/flow/GameOptions.h"
#include "host/FileRegistry.h"
#include "host/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

using namespace steps;
namespace fs = std::filesystem;

// The frames a run takes to the main menu with the logo in.
int framesToMainMenu(GameAppRun& run)
{
    // Stays -1 when the run ends before the added step, so a failed start matches no real frame
    // count.
    int frames = -1;
    // The added step comes after those of toMainMenu(), so it reads the frame counter just as the
    // menu is reached.
    EXPECT_EQ(run.run(toMainMenu()
                  + std::vector<GameAppRun::Step> { now([&](ProbedGame& game) { frames = game.frame; }) }),
        0);
    return frames;
}

// The first two can hang a careless reader: opening a FIFO waits for a writer, and /dev/zero never
// reports its end. The third is a regular file that is only too long.
enum class Kind { fifo, zero, big };

// what names the case in a failure's trace; why must match the game's message on stderr word for
// word.
struct BrokenFile {
    Kind kind;
    const char* what;
    const char* why;
};

const BrokenFile brokenFiles[] = {
    { Kind::fifo, "a FIFO", "is not a regular file" },
    { Kind::zero, "a link to /dev/zero", "is not a regular file" },
    { Kind::big, "2 MiB long", "is longer than 1048576 bytes" },
};

// 2 << 20 is 2097152 bytes, twice the 1048576 the message names as the limit.
const std::string bigBytes(2 << 20, 'a');

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The unnamed stream is destroyed at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nothing may exist at path yet for the first two kinds: mkfifo fails on an existing name and
// create_symlink throws.
void make(const BrokenFile& broken, const std::string& path)
{
    switch (broken.kind) {
    case Kind::fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::zero:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::big:
        writeBytes(path, bigBytes);
        break;
    }
}

// Whether the file at path is still what make made.
void expectUntouched(const BrokenFile& broken, const std::string& path)
{
    switch (broken.kind) {
    case Kind::fifo:
        // Looks at the file's type without opening it, as reading a FIFO here would block the test
        // itself.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
        break;
    case Kind::zero:
        ASSERT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), "/dev/zero");
        break;
    case Kind::big:
        // EXPECT_TRUE on the comparison keeps 2 MiB of text out of the message when it fails.
        EXPECT_TRUE(readBytes(path) == bigBytes);
        break;
    }
}

TEST(UserFiles, OnesThatNeverEndOrAreNoFilesAreLeftAloneAndTheMenuComesOnTime)
{
    GameAppRun usual;
    // An undisturbed run sets the measure: any waiting on a broken file would show as a different
    // frame count.
    const int usualFrames = framesToMainMenu(usual);
    const std::string defaults = GameOptions().fileText();
    for (const char* file : { "gameOptions.xml", "scoreNormal.dat", "scoreTimed.dat", "foodBank.dat" }) {
        for (const BrokenFile& broken : brokenFiles) {
            SCOPED_TRACE(std::string(file) + " as " + broken.what);
            GameAppRun run;
            const std::string path = run.folder.dir.file(std::string("config/") + file);
            // Makes room for make; removing a file that isn't there is no error.
            fs::remove(path);
            make(broken, path);
            testing::internal::CaptureStderr();
            const int frames = framesToMainMenu(run);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(frames, usualFrames);
            // For the food bank as a FIFO this gives "config\foodBank.dat: is not a regular file;
            // ".
            const std::string line = std::string("config\\") + file + ": " + broken.why + "; ";
            EXPECT_NE(said.find(line), std::string::npos) << said;
            // The std::string makes this compare text; two plain char pointers would compare
            // addresses.
            if (file == std::string("gameOptions.xml")) {
                // Kept aside, and the options saved as usual.
                EXPECT_NE(said.find(line + "kept as config\\gameOptions.xml.bad\n"), std::string::npos)
                    << said;
                expectUntouched(broken, path + ".bad");
                EXPECT_EQ(run.bytes("config/gameOptions.xml"), defaults);
            } else {
                expectUntouched(broken, path);
            }
        }
    }
}

TEST(UserFiles, TheStartRemovesTheLeftoversOfKilledSavesAndNothingElse)
{
    GameAppRun run;
    // The registry file's folder, as the desktop's saver would find it.
    host::FileRegistry registry;
    // Must be set before the run starts, since the start is what clears the leftovers.
    host::services().registry = &registry;
    const std::string xdg = "xdg/QuillopZorvin/";
    // A leftover is the file's name, ".new-" and six letters or digits. The names in kept each
    // miss that narrowly: five or seven characters, an underscore among them, or another suffix.
    std::vector<std::string> leftovers { xdg + "registry.txt.new-Q1w2E3" };
    std::vector<std::string> kept { xdg + "registry.txt.new-Q1w2E", xdg + "registry.txt.bak-Q1w2E3" };
    for (const char* file : { "gameOptions.xml", "scoreNormal.dat", "scoreTimed.dat", "foodBank.dat" }) {
        const std::string name = std::string("config/") + file;
        leftovers.push_back(name + ".new-a1B2c3");
        kept.push_back(name + ".new-a1B2c");
        kept.push_back(name + ".new-a1B2c3d");
        kept.push_back(name + ".new-a1B_c3");
        kept.push_back(name + ".bad");
    }
    for (const std::string& name : leftovers)
        run.folder.dir.write(name, "partial");
    for (const std::string& name : kept)
        run.folder.dir.write(name, "kept");
    std::vector<bool> leftoversThere;
    // Looks from inside the run, so files removed only at shutdown would still be seen here.
    EXPECT_EQ(run.run({ now([&](ProbedGame&) {
        for (const std::string& name : leftovers)
            leftoversThere.push_back(fs::exists(run.folder.dir.file(name)));
    }) }),
        0);
    // registry is declared after run and so destroyed before it; the service must not point to it
    // by then.
    host::services().registry = &run.host.registry;
    // Comparing whole vectors also fails when the step never ran, as leftoversThere would be
    // empty.
    EXPECT_EQ(leftoversThere, std::vector<bool>(leftovers.size(), false));
    for (const std::string& name : kept) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run.bytes(name), "kept");
    }
}

} // namespace
