// The game the application of this test program runs: the one the test
// handed to setNextGame.
#include "support/HeadlessApplication.h"

Game* createApplication() { return nextGame(); }
