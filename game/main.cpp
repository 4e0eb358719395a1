// The game's program: the real host services (SDL's window, events, cursor,
// display and audio, the system clock, the registry file) and the
// application shell running the game. The command line picks the launch
// mode as a screen saver's does (GameApp::launchModeOf): "/s" runs the
// saver, "/c" opens its selection box, "/p" and "/l" end at once, and
// anything else starts the game. Without a display that shows windows it
// ends at once, saying why.
#include "game/flow/app/GameApp.h"
#include "host/CommandLine.h"
#include "host/MessageBoxService.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"

// The game lives until the process ends.
Game* createApplication() { return new GameApp; }

int main(int argc, char** argv)
{
    host::SdlServices services;
    host::services().commandLine = host::windowsCommandLine(argc, argv);
    // Mended: no display stops the game
    // As a display the application cannot set up, with -1; the line always
    // goes to standard error, since a box is seldom shown without the
    // display. The preview draws nothing and needs none.
    const std::string& problem = services.window().displayProblem();
    if (!problem.empty() && GameApp::launchModeOf(host::services().commandLine) != LaunchMode::previewSaver) {
        host::writeBoxToStderr("Exception", problem);
        services.messageBox().showBox("Exception", problem);
        return -1;
    }
    return runApplication(nullptr);
}
