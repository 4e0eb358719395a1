/*
 * Calls host::exitProcess with a HeadlessProcess installed, which records the code and throws
 * ProcessExit, and then with no service, where the process itself ends with the code.
 */
#include "host/ProcessService.h"

#include "host/Services.h"
#include "host/headless/HeadlessProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessExit, GoesThroughTheInstalledServiceElseTheSystemsExit)
{
    const host::Services previous = host::services();
    host::HeadlessProcess process;
    host::services().process = &process;
    try {
        host::exitProcess(3);
    } catch (const host::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
    EXPECT_EQ(process.exitCode, 3);

    host::services().process = nullptr;
    // The call runs in a child process, so the test program survives it.
    EXPECT_EXIT(host::exitProcess(4), testing::ExitedWithCode(4), "");
    host::services() = previous;
}

} // namespace
