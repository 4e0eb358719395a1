// The main of the test programs that read the sample data: the build puts
// it in the build folder, so they run there, and anywhere else they stop at
// once with one line instead of failing every test on a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    std::error_code error;
    if (!std::filesystem::is_directory("config", error)) {
        std::fprintf(stderr, "%s: run it in the build folder, which holds the sample data\n", argv[0]);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
