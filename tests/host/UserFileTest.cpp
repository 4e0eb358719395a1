#include "host/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class UserFile : public ::testing::Test {
protected:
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
    const std::size_t bound = host::maxUserFileBytes;
    const std::string full(bound, 'x');
    dir.write("Scores.dat", "scores");
    dir.write("full.dat", full);
    dir.write("over.dat", full + "x");
    dir.write("big.dat", std::string(2 * bound, 'x'));
    ASSERT_EQ(::mkfifo(dir.file("fifo.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.file("zero.dat"));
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
    host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
        return operation == host::FileOperation::open;
    });
    EXPECT_EQ(open("Scores.dat"), "refused: cannot be opened (Input/output error)");
}

} // namespace
