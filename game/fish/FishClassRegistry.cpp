/*
 * Makes fish from class names through a table of creator functions. The table fills itself from
 * registerFishClasses when create, isRegistered or addTestClass finds it empty. The creators under
 * a name work as a stack: add replaces the whole stack, addTestClass pushes, removeTestClass pops,
 * and create calls the top one.
 */
#include "game/fish/FishClassRegistry.h"

#include "game/fish/FishBase.h"
#include "game/fish/kinds/AngelFish.h"
#include "game/fish/kinds/Barracuda.h"
#include "game/fish/kinds/BasicJellyFish.h"
#include "game/fish/kinds/BonusBubble2X.h"
#include "game/fish/kinds/BonusBubbleFreeLife.h"
#include "game/fish/kinds/BonusBubbleQuillopFury.h"
#include "game/fish/kinds/BonusBubbleShield.h"
#include "game/fish/kinds/BonusBubbleSpeed.h"
#include "game/fish/kinds/BonusBubbleStar.h"
#include "game/fish/kinds/BonusBubbleStun.h"
#include "game/fish/kinds/BrineShrimp.h"
#include "game/fish/kinds/ChaserFish.h"
#include "game/fish/kinds/FlyByFish.h"
#include "game/fish/kinds/GoldenMinnow.h"
#include "game/fish/kinds/Mermaid.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/Oyster.h"
#include "game/fish/kinds/PoisonMinnow.h"
#include "game/fish/kinds/PufferFish.h"
#include "game/fish/kinds/Shark.h"
#include "game/fish/kinds/SoldierFish.h"
#include "game/fish/kinds/SuicideFish.h"

#include <map>
#include <vector>

namespace {

// The creators by key; the last of each list is the one in use, the ones
// before it are those test classes stand in for.
std::map<std::string, std::vector<FishCreator>>& creators()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialization.
    static std::map<std::string, std::vector<FishCreator>> map;
    return map;
}

void fillWhenEmpty()
{
    // One entry is enough to count as filled, so an add made before the first lookup keeps the
    // built-in classes from being registered here.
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
    // back() needs a non-empty list, which removeTestClass preserves by erasing emptied ones.
    FishBase* fish = it->second.back()();
    // The fish carries the requested name, so a test class answers to the name it stands in for.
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
    // Does not call fillWhenEmpty: registerFishClasses comes through here with the table still
    // empty, and the two would call each other without end.
    creators()[className] = { std::move(creator) };
}

void addTestClass(const std::string& className, FishCreator creator)
{
    // Must come before the push, or the test creator alone would make the table look filled.
    fillWhenEmpty();
    // An unknown name gets a new list, so a test class need not replace a built-in one.
    creators()[className].push_back(std::move(creator));
}

void removeTestClass(const std::string& className)
{
    const auto it = creators().find(className);
    if (it == creators().end())
        return;
    // Takes off whatever is on top, so each call must match an earlier addTestClass; an extra one
    // removes the built-in creator.
    it->second.pop_back();
    if (it->second.empty())
        creators().erase(it);
}

} // namespace FishClassRegistry

void registerFishClasses()
{
    using FishClassRegistry::add;
    // Keys are matched exactly, including case. Running this function again resets each name
    // listed here to its single built-in creator and drops test creators stacked on it.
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
