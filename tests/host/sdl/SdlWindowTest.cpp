// The SDL window's icon: the class's icon resource read from its picture.
#include "XDisplay.h"

#include "host/PngWriter.h"
#include "host/sdl/SdlWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

long quietProc(host::WindowHandle, const host::Message&) { return 0; }

TEST(SdlWindowIcon, ResourceFiveShowsItsPictureAndAnythingElseTheSystemsIcon)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.file("resources/ui"));
    host::BackBuffer picture(32, 32, 32 * 4);
    ASSERT_TRUE(host::writePng(dir.file("resources/ui/windowIcon.png"), picture));
    // The icon's path is read from the working directory.
    struct InDir {
        fs::path previous = fs::current_path();
        explicit InDir(const std::string& dir) { fs::current_path(dir); }
        ~InDir() { fs::current_path(previous); }
    } in(dir.path());

    enum class File { picture, broken, missing };
    struct Case {
        const char* name;
        int iconId;
        File file; // the cases change the file in this order
        bool icon;
    };
    const Case cases[] = {
        { "the picture", 5, File::picture, true },
        { "no icon", 0, File::picture, false },
        { "an unknown resource", 7, File::picture, false },
        { "a broken picture", 5, File::broken, false },
        { "a missing picture", 5, File::missing, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == File::broken)
            std::ofstream(dir.file("resources/ui/windowIcon.png"), std::ios::binary) << "not a picture";
        else if (c.file == File::missing)
            fs::remove(dir.file("resources/ui/windowIcon.png"));
        host::SdlWindow windows;
        ASSERT_TRUE(windows.registerClass("Icon", quietProc, c.iconId));
        const host::WindowHandle window = windows.create("Icon", "Icon", 64, 48, nullptr);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(windows.hasIcon(window), c.icon);
        windows.destroy(window);
    }
}

} // namespace
