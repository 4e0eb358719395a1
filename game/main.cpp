// The game's program: the real host services (SDL's window, events, cursor,
// display and audio, the system clock) and the application shell running
// the game. It takes no switches yet; every start is the game.
#include "game/flow/GameApp.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"

// The game lives until the process ends.
Game* createApplication() { return new GameApp; }

int main()
{
    host::SdlServices services;
    return runApplication(nullptr);
}
