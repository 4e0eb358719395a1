/*
 * Maps class names to functions that construct the matching player fish. createPlayer fills an
 * empty map, looks the name up and writes that name into the new fish.
 */
#include "game/fish/player/PlayerClassRegistry.h"

#include "game/fish/player/PlayerAngler.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerJohnDory.h"
#include "game/fish/player/PlayerLion.h"
#include "game/fish/player/PlayerPuffer.h"

#include <map>

namespace {

std::map<std::string, PlayerCreator>& creators()
{
    // Constructed on the first call, so the map is ready even if a class is added while other
    // statics are still being built.
    static std::map<std::string, PlayerCreator> map;
    return map;
}

} // namespace

PlayerFish* createPlayer(const std::string& className)
{
    if (creators().empty())
        registerPlayerClasses();
    const auto it = creators().find(className);
    if (it == creators().end())
        return nullptr;
    PlayerFish* player = it->second();
    player->setClassName(className);
    return player;
}

void addPlayerClass(const std::string& className, PlayerCreator creator)
{
    // A name that is already in the map gets the new creator in place of the old.
    creators()[className] = std::move(creator);
}

void registerPlayerClasses()
{
    addPlayerClass("PlayerFish", [] { return new PlayerFish(); });
    addPlayerClass("PlayerPuffer", [] { return new PlayerPuffer(); });
    addPlayerClass("JohnDoryPlayer", [] { return new JohnDoryPlayer(); });
    addPlayerClass("AnglerPlayer", [] { return new AnglerPlayer(); });
    addPlayerClass("LionPlayer", [] { return new LionPlayer(); });
}
