/*
 * Covers the registry from its text up to its file, and the rebuilding of a command line.
 * registryString, registryNumber and withRegistryValue work on a whole text of Name=value lines,
 * while FileRegistry finds, reads and saves such a text in the configuration folder. Tests that
 * use FileRegistry first create an Environment and then set the variables that choose the folder,
 * so the old values are saved before they change. Failures are provoked through a fault hook that
 * stays installed until it is replaced.
 */
#include "host/Registry.h"
#include "host/CommandLine.h"
#include "host/FileRegistry.h"
#include "host/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// XDG_CONFIG_HOME and HOME as a test sets them, put back afterwards.
class Environment {
public:
    Environment()
    {
        // The values are copied, because setenv may invalidate what getenv returned. A variable
        // that is not set keeps an empty optional, which tells it apart from one set to an empty
        // string.
        for (auto& [name, value] : m_saved) {
            if (const char* now = std::getenv(name))
                value = now;
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        // Clears a hook that a test leaves installed, so that file operations in later tests do
        // not fail.
        host::setFileFaultHook({});
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::pair<const char*, std::optional<std::string>> m_saved[2] { { "XDG_CONFIG_HOME", {} },
        { "HOME", {} } };
};

TEST(RegistryText, ReadsValuesByNameIgnoringCase)
{
    // A name must match everything before the first "=", so "Saver" does not find "SaverSelect",
    // and the line without "=" has no value to find.
    const std::string text = "# not a value\n"
                             "installpath=/opt/game dir/\r\n"
                             "SaverSelect=3\n"
                             "SAVERSELECT=4\n"
                             "Odd=a=b\n"
                             "Empty=\n"
                             "Last=no line end";
    struct Case {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        { "InstallPath", "/opt/game dir/" }, // the carriage return is the line's end
        { "SaverSelect", "3" }, // the first line of a name wins
        { "odd", "a=b" }, // after the first "="
        { "Empty", "" },
        { "Last", "no line end" },
        { "Missing", std::nullopt },
        { "# not a value", std::nullopt },
        { "Saver", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::registryString(text, c.name, 256), c.value);
    }
}

TEST(RegistryText, AStringMustLeaveRoomForItsTerminatingZero)
{
    // The size of 256 includes the terminating zero: 255 characters just fit. A longer value
    // counts as missing rather than being cut short, and length 0 gives an empty string, not a
    // missing one.
    for (std::size_t length : { 0u, 1u, 254u, 255u, 256u, 300u }) {
        SCOPED_TRACE(length);
        const std::string value(length, 'p');
        const std::optional<std::string> read
            = host::registryString("InstallPath=" + value + "\n", "InstallPath", 256);
        if (length < 256) {
            EXPECT_EQ(read, value);
        } else {
            EXPECT_EQ(read, std::nullopt);
        }
    }
}

TEST(RegistryText, NumbersAreWholeDecimalsOfThirtyTwoBits)
{
    // Digits alone are accepted, up to 2^32 - 1. A larger number is refused, not wrapped as
    // host::atoi does, and leading zeros do not make it octal.
    struct Case {
        const char* value;
        std::optional<std::uint32_t> number;
    } cases[] = {
        { "0", 0u },
        { "7", 7u },
        { "0005", 5u },
        { "4294967295", 4294967295u },
        { "4294967296", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "-1", std::nullopt },
        { "+1", std::nullopt },
        { " 1", std::nullopt },
        { "1 ", std::nullopt },
        { "0x10", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(
            host::registryNumber(std::string("SaverSelect=") + c.value + "\n", "saverselect"), c.number);
    }
    EXPECT_EQ(host::registryNumber("Other=1\n", "SaverSelect"), std::nullopt);
}

TEST(RegistryText, SettingAValueKeepsEveryOtherLine)
{
    // The name is found in any case but written back as the caller spells it, and the line keeps
    // its own ending, or its lack of one. Of two lines with the name only the first changes, which
    // is the one registryString reads. A new line goes at the end, after a line feed if the last
    // line had none.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        { "", "SaverSelect=2\n" },
        { "InstallPath=/x", "InstallPath=/x\nSaverSelect=2\n" },
        { "InstallPath=/x\n", "InstallPath=/x\nSaverSelect=2\n" },
        { "a\nsaverselect=5\nb=1\n", "a\nSaverSelect=2\nb=1\n" },
        { "saverSelect=5\r\nb=1\r\n", "SaverSelect=2\r\nb=1\r\n" },
        { "SaverSelect=1\nSaverSelect=4", "SaverSelect=2\nSaverSelect=4" },
        { "SaverSelect=1", "SaverSelect=2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(host::withRegistryValue(c.before, "SaverSelect", "2"), c.after);
    }
}

TEST(FileRegistry, LiesInTheConfigurationFolderOfTheEnvironment)
{
    Environment environment;
    // Only an absolute XDG_CONFIG_HOME is used; unset, empty or relative, it gives way to .config
    // under HOME.
    struct Case {
        const char* xdg; // null: unset
        const char* expected;
    } cases[] = {
        { "/tmp/xdg", "/tmp/xdg/QuillopZorvin/registry.txt" },
        { nullptr, "/home/tester/.config/QuillopZorvin/registry.txt" },
        { "", "/home/tester/.config/QuillopZorvin/registry.txt" },
        { "relative/xdg", "/home/tester/.config/QuillopZorvin/registry.txt" },
    };
    setenv("HOME", "/home/tester", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "unset");
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(host::FileRegistry::path(), c.expected);
    }
}

TEST(FileRegistry, AMissingFileCannotBeOpenedAndAWriteMakesIt)
{
    Environment environment;
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    host::FileRegistry registry;
    EXPECT_EQ(registry.read(), std::nullopt);
    // The temporary folder is still empty, so the write has to make the subfolder as well as the
    // file.
    ASSERT_TRUE(registry.write("SaverSelect=1\n"));
    EXPECT_EQ(dir.read("QuillopZorvin/registry.txt"), "SaverSelect=1\n");
    EXPECT_EQ(registry.read(), std::optional<std::string>("SaverSelect=1\n"));
}

TEST(FileRegistry, FailedOpensAndWritesAreReportedAndLeaveTheFile)
{
    Environment environment;
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    dir.write("QuillopZorvin/registry.txt", "InstallPath=/x\n");
    host::FileRegistry registry;
    // Whichever of the three steps fails, write returns false, reports one line on the error
    // stream and leaves the old content whole.
    for (host::FileOperation failing :
        { host::FileOperation::open, host::FileOperation::write, host::FileOperation::rename }) {
        SCOPED_TRACE(static_cast<int>(failing));
        host::setFileFaultHook(
            [failing](host::FileOperation operation, std::string_view) { return operation == failing; });
        testing::internal::CaptureStderr();
        EXPECT_FALSE(registry.write("SaverSelect=1\n"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            host::FileRegistry::path() + ": cannot be saved (Input/output error)\n");
        host::setFileFaultHook({});
        EXPECT_EQ(dir.read("QuillopZorvin/registry.txt"), "InstallPath=/x\n");
    }
    // A file that exists but cannot be opened reads as nullopt, just as a missing one does. The
    // hook stays set until environment is destroyed.
    host::setFileFaultHook([](host::FileOperation operation, std::string_view) {
        return operation == host::FileOperation::open;
    });
    EXPECT_EQ(registry.read(), std::nullopt);
}

TEST(FileRegistry, OneThatNeverEndsOrIsNoFileIsNotReadAndStaysAsItIs)
{
    namespace fs = std::filesystem;
    Environment environment;
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const std::string file = dir.file("QuillopZorvin/registry.txt");
    // 2 << 20 is 2097152 bytes, twice the limit of 1048576 named in the message. The valid first
    // line shows that an overlong file is refused whole, not read up to the limit.
    const std::string big = "InstallPath=/x\n" + std::string(2 << 20, '#');
    // An ordinary open of a FIFO for reading waits for a writer, and /dev/zero has no end, so
    // reading either blindly could hang. The checks look at the path itself without following the
    // link, to see that it was not replaced.
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<bool()> untouched;
        const char* why;
    } cases[] = {
        { "a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
            [&] { return fs::is_fifo(fs::symlink_status(file)); }, "is not a regular file" },
        { "a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
            [&] { return fs::is_symlink(file) && fs::read_symlink(file) == "/dev/zero"; },
            "is not a regular file" },
        { "2 MiB long", [&] { dir.write("QuillopZorvin/registry.txt", big); },
            [&] { return dir.read("QuillopZorvin/registry.txt") == big; }, "is longer than 1048576 bytes" },
    };
    host::FileRegistry registry;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir.file("QuillopZorvin"));
        // Clears away the previous case's entry, as mkfifo and create_symlink fail on a name that
        // exists. For a link this removes the link, not its target.
        fs::remove(file);
        c.make();
        testing::internal::CaptureStderr();
        EXPECT_EQ(registry.read(), std::nullopt);
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(), file + ": " + c.why + "; the registry is not read\n");
        EXPECT_TRUE(c.untouched());
    }
}

TEST(CommandLine, RebuildsTheSystemsLineFromTheArguments)
{
    const char* none[] = { "/usr/games/Quillop Zorvin" };
    EXPECT_EQ(host::windowsCommandLine(1, none), "\"/usr/games/Quillop Zorvin\"");
    // Only the program's name is put in quotes. The arguments follow as they are, each after one
    // space, so the empty one leaves two spaces in a row and "two words" can no longer be told
    // from two arguments.
    const char* some[] = { "qz", "/c:123", "", "two words" };
    EXPECT_EQ(host::windowsCommandLine(4, some), "\"qz\" /c:123  two words");
}

} // namespace
