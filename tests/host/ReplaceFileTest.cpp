#include "host/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::FileOperation;

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplaceFile : public ::testing::Test {
protected:
    ~ReplaceFile() override { host::setFileFaultHook({}); }

    TempDir dir;
};

TEST_F(ReplaceFile, ReplacesTheExistingFileOfAnyCase)
{
    dir.write("config/foodBank.dat", "old bytes");
    EXPECT_TRUE(host::replaceFile(dir.path() + "\\CONFIG\\FOODBANK.DAT", "new"));
    EXPECT_EQ(dir.read("config/foodBank.dat"), "new");
    EXPECT_EQ(entries(dir.file("config")), std::vector<std::string> { "foodBank.dat" });

    // A missing file is made under the name as written.
    EXPECT_TRUE(host::replaceFile(dir.path() + "\\config\\Fresh.dat", ""));
    EXPECT_EQ(entries(dir.file("config")), (std::vector<std::string> { "Fresh.dat", "foodBank.dat" }));
    EXPECT_EQ(dir.read("config/Fresh.dat"), "");
}

// The temporary a save writes starts private (mkstemp's 0600); the file it
// becomes is readable by others, mode 0644, as the game's files always were,
// whether it replaces a file or makes the first one.
TEST_F(ReplaceFile, TheSavedFileIsReadableByOthers)
{
    namespace fs = std::filesystem;
    dir.write("config/foodBank.dat", "old bytes");
    for (const char* file : { "config/foodBank.dat", "config/scoreNormal.dat" }) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(host::replaceFile(dir.file(file), "new"));
        EXPECT_EQ(fs::status(dir.file(file)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST_F(ReplaceFile, AFailureBeforeTheRenameKeepsTheOldFileAndNoTemporary)
{
    // The write fails on its second chunk, after the first reached the disk.
    const std::string big(3 * 4096, 'x');
    for (const FileOperation failing :
        { FileOperation::open, FileOperation::write, FileOperation::sync, FileOperation::rename }) {
        dir.write("foodBank.dat", "old bytes");
        int writes = 0;
        host::setFileFaultHook([&](FileOperation operation, std::string_view) {
            return operation == failing && (operation != FileOperation::write || ++writes == 2);
        });
        EXPECT_FALSE(host::replaceFile(dir.file("foodBank.dat"), big)) << int(failing);
        host::setFileFaultHook({});
        EXPECT_EQ(dir.read("foodBank.dat"), "old bytes") << int(failing);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string> { "foodBank.dat" }) << int(failing);
    }
}

TEST_F(ReplaceFile, AFailedFolderSyncReportsFailureWithTheNewBytesInPlace)
{
    dir.write("foodBank.dat", "old bytes");
    std::vector<std::string> synced;
    host::setFileFaultHook([&](FileOperation operation, std::string_view path) {
        if (operation == FileOperation::sync)
            synced.emplace_back(path);
        return operation == FileOperation::sync && path == dir.path();
    });
    EXPECT_FALSE(host::replaceFile(dir.file("foodBank.dat"), "new"));
    EXPECT_EQ(dir.read("foodBank.dat"), "new");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string> { "foodBank.dat" });
    // The temporary was synced before the folder.
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[1], dir.path());
}

TEST_F(ReplaceFile, OpenFileFailsAnOpenTheHookFails)
{
    dir.write("a.txt", "a");
    host::setFileFaultHook([&](FileOperation operation, std::string_view path) {
        return operation == FileOperation::open && path == dir.file("a.txt");
    });
    EXPECT_EQ(host::openFile(dir.file("a.txt"), "rb"), nullptr);
    std::FILE* other = host::openFile(dir.file("b.txt"), "wb");
    ASSERT_NE(other, nullptr);
    std::fclose(other);
}

// A child process writes the target again and again, alternating two 1 MiB
// payloads, and stops in lock step with this process before each step of
// the write (each 4 KiB chunk, the syncs, the rename). At each chosen moment
// this process kills it with SIGKILL, then looks at what the target holds.
// Adds the moments that left anything but one whole payload to torn.
using Writer = std::function<void(const std::string& path, const std::string& bytes)>;

// Called by a writer before each step: in the child it waits for the go.
std::function<void()> g_beforeStep;

void findTornMoments(const TempDir& dir, const Writer& writer, std::vector<int>& torn)
{
    const std::string path = dir.file("foodBank.dat");
    const std::string first(1 << 20, 'a');
    std::string second(1 << 20, 'b');
    for (std::size_t i = 0; i < second.size(); i += 4096)
        second[i] = char(i >> 12); // tells chunks apart
    // Two replaces of 256 chunks, each with an open, two syncs and a rename.
    constexpr int steps = 2 * (256 + 4);
    constexpr int moments = 200;

    for (int moment = 0; moment < moments; ++moment) {
        dir.write("foodBank.dat", first);
        int go[2];
        int ready[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            close(ready[0]);
            g_beforeStep = [&] {
                char c = 0;
                // Stops when this process has gone.
                if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1)
                    _exit(1);
            };
            for (int round = 0; round < 4; ++round)
                writer(path, round % 2 ? first : second);
            _exit(0);
        }
        close(go[0]);
        close(ready[1]);
        const int killAt = moment * steps / moments;
        char c = 0;
        for (int step = 0; read(ready[0], &c, 1) == 1; ++step) {
            if (step == killAt) {
                kill(child, SIGKILL);
                break;
            }
            ASSERT_EQ(write(go[1], &c, 1), 1);
        }
        close(go[1]);
        close(ready[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "moment " << moment;
        const std::string bytes = dir.read("foodBank.dat");
        if (bytes != first && bytes != second)
            torn.push_back(moment);
    }
}

TEST_F(ReplaceFile, AKilledWriterAlwaysLeavesTheOldOrTheNewBytes)
{
    host::setFileFaultHook([](FileOperation, std::string_view) {
        if (g_beforeStep)
            g_beforeStep();
        return false;
    });
    std::vector<int> torn;
    findTornMoments(
        dir,
        [](const std::string& path, const std::string& bytes) {
            EXPECT_TRUE(host::replaceFile(path, bytes));
        },
        torn);
    EXPECT_EQ(torn, std::vector<int> {});
}

TEST_F(ReplaceFile, TheKillCheckCatchesAWriterInPlace)
{
    // Writing over the file itself, as a plain "wb" open does, leaves a short
    // or mixed file when killed between its chunks.
    std::vector<int> torn;
    findTornMoments(
        dir,
        [](const std::string& path, const std::string& bytes) {
            g_beforeStep();
            std::FILE* file = host::openFile(path, "wb");
            for (std::size_t at = 0; at < bytes.size(); at += 4096) {
                g_beforeStep();
                std::fwrite(bytes.data() + at, 1, 4096, file);
                std::fflush(file);
            }
            g_beforeStep();
            std::fclose(file);
        },
        torn);
    EXPECT_GT(torn.size(), 150u);
}

} // namespace
