#include "game/fish/FishClassRegistry.h"

#include "game/fish/FishBase.h"
#include "game/fish/species/AngelFish.h"
#include "game/fish/species/Barracuda.h"
#include "game/fish/species/BasicJellyFish.h"
#include "game/fish/species/BonusBubble2X.h"
#include "game/fish/species/BonusBubbleFreeLife.h"
#include "game/fish/species/BonusBubbleQuillopFury.h"
#include "game/fish/species/BonusBubbleShield.h"
#include "game/fish/species/BonusBubbleSpeed.h"
#include "game/fish/species/BonusBubbleStar.h"
#include "game/fish/species/BonusBubbleStun.h"
#include "game/fish/species/BrineShrimp.h"
#include "game/fish/species/ChaserFish.h"
#include "game/fish/species/FlyByFish.h"
#include "game/fish/species/GoldenMinnow.h"
#include "game/fish/species/Mermaid.h"
#include "game/fish/species/Mine.h"
#include "game/fish/species/Oyster.h"
#include "game/fish/species/PoisonMinnow.h"
#include "game/fish/species/PufferFish.h"
#include "game/fish/species/Shark.h"
#include "game/fish/species/SoldierFish.h"
#include "game/fish/species/SuicideFish.h"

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
    add("BrineShrimp", [] { return new BrineShrimp; });
    add("AngelFish", [] { return new AngelFish; });
    add("SoldierFish", [] { return new SoldierFish; });
    add("ChaserFish", [] { return new ChaserFish; });
    add("PufferFish", [] { return new PufferFish; });
    add("Mine", [] { return new Mine; });
    add("BasicJellyFish", [] { return new BasicJellyFish; });
    add("Barracuda", [] { return new Barracuda; });
    add("FlyByFish", [] { return new FlyByFish; });
    add("PoisonMinnow", [] { return new PoisonMinnow; });
    add("GoldenMinnow", [] { return new GoldenMinnow; });
    add("Shark", [] { return new Shark; });
    add("SuicideFish", [] { return new SuicideFish; });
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
