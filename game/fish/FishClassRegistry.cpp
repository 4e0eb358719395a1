#include "game/fish/FishClassRegistry.h"

#include "game/fish/BonusBubble2X.h"
#include "game/fish/BonusBubbleFreeLife.h"
#include "game/fish/BonusBubbleQuillopFury.h"
#include "game/fish/BonusBubbleShield.h"
#include "game/fish/BonusBubbleSpeed.h"
#include "game/fish/BonusBubbleStar.h"
#include "game/fish/BonusBubbleStun.h"
#include "game/fish/FishBase.h"
#include "game/fish/Mermaid.h"
#include "game/fish/Oyster.h"

#include <map>
#include <vector>

namespace {

// The creators by key; the last of each list is the one in use, the ones
// before it are those test classes stand in for.
std::map<std::string, std::vector<FishCreator>>& creators()
{
    static std::map<std::string, std::vector<FishCreator>> map;
    return map;
}

void fillWhenEmpty()
{
    if (creators().empty())
        registerFishClasses();
}

} // namespace

namespace FishClassRegistry {

FishBase* create(const std::string& className)
{
    fillWhenEmpty();
    const auto it = creators().find(className);
    if (it == creators().end())
        return nullptr;
    FishBase* fish = it->second.back()();
    fish->setClassName(className);
    return fish;
}

bool isRegistered(const std::string& className)
{
    fillWhenEmpty();
    return creators().count(className) != 0;
}

void add(const std::string& className, FishCreator creator)
{
    creators()[className] = { std::move(creator) };
}

void addTestClass(const std::string& className, FishCreator creator)
{
    fillWhenEmpty();
    creators()[className].push_back(std::move(creator));
}

void removeTestClass(const std::string& className)
{
    const auto it = creators().find(className);
    if (it == creators().end())
        return;
    it->second.pop_back();
    if (it->second.empty())
        creators().erase(it);
}

} // namespace FishClassRegistry

void registerFishClasses()
{
    using FishClassRegistry::add;
    add("BonusBubble2X", [] { return new BonusBubble2X; });
    add("BonusBubbleSpeed", [] { return new BonusBubbleSpeed; });
    add("BonusBubbleStar", [] { return new BonusBubbleStar; });
    add("BonusBubbleFreeLife", [] { return new BonusBubbleFreeLife; });
    add("BonusBubbleQuillopFury", [] { return new BonusBubbleQuillopFury; });
    add("BonusBubbleStun", [] { return new BonusBubbleStun; });
    add("BonusBubbleShield", [] { return new BonusBubbleShield; });
    add("Oyster", [] { return new Oyster; });
    add("Mermaid", [] { return new Mermaid; });
}
