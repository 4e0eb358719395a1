// Makes fish objects from their class names, the key a fish file's "class"
// gives and other templates' reactions name. One map for the process, filled
// by registerFishClasses on first use while it is empty.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

class FishBase;

// Constructs a fish of one class; the registry names it.
using FishCreator = std::function<FishBase*()>;

// The classes fish files may name.
inline constexpr std::array<std::string_view, 22> fishClassNames = {
    "BrineShrimp",
    "AngelFish",
    "SoldierFish",
    "ChaserFish",
    "PufferFish",
    "Mine",
    "BasicJellyFish",
    "BonusBubble2X",
    "BonusBubbleSpeed",
    "BonusBubbleStar",
    "BonusBubbleFreeLife",
    "BonusBubbleQuillopFury",
    "BonusBubbleStun",
    "Barracuda",
    "Oyster",
    "FlyByFish",
    "PoisonMinnow",
    "GoldenMinnow",
    "Mermaid",
    "Shark",
    "BonusBubbleShield",
    "SuicideFish",
};

namespace FishClassRegistry {

// A new fish of the class (no reference taken) whose class name is the
// key; none when no creator is registered under it.
FishBase* create(const std::string& className);
bool isRegistered(const std::string& className);
void add(const std::string& className, FishCreator creator);

// For tests: a creator under a name, after the registry has filled itself.
// Under an existing key it stands in for that key's creator until removed.
void addTestClass(const std::string& className, FishCreator creator);
void removeTestClass(const std::string& className);

} // namespace FishClassRegistry

// Registers the creator of every game fish class (each class adds its own).
void registerFishClasses();
