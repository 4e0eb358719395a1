/*
 * Gives the test's fish "PlayerFish" as class name and name.
 */
#include "support/TestPlayerFish.h"

TestPlayerFish::TestPlayerFish()
{
    setClassName("PlayerFish");
    setName("PlayerFish");
}
