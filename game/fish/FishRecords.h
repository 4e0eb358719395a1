// The enumerations and small records of fish files and stage files: how a
// template spawns its fish, how its fish react to other classes, and the eye
// a lured fish shows.
#pragma once

#include "engine/core/Float2.h"

#include <cstdint>
#include <string>

// How a template spawns. Stage files give normal, onlyUneaten or uncounted;
// the code that makes the Mermaid's templates gives manual.
enum class FishTypeMode : std::int32_t {
    normal = 0, // spawns by its bands for ever
    onlyUneaten = 1, // each pooled fish until the player has eaten it once
    uncounted = 2, // done at once; never left again
    manual = 3, // only on request (spawnAt)
    stopped = 4, // no more spawns
    quota = 5, // only the rest of the current band's maxCount
};

// The stage's fish group a spawned fish joins.
enum class FishLayer : std::int32_t { fg = 0, mg = 1, bg = 2 };

// Fixed by the fish class; templates total the eaten counts of food and
// bonus fish apart.
enum class FishKind : std::int32_t { food = 0, bonus = 1, hazard = 2 };

// Where a spawned fish starts.
enum class SpawnType : std::int32_t { offscreenLR = 0, offstageLR = 1, offstageBottom = 2, offstageTop = 3 };

// What the player takes from an eaten oyster: a pearl, a black pearl (worth
// five times as much) or a bubble (a life).
enum class PearlKind : int { pearl = 0, blackPearl = 1, bubble = 2 };

// The computer fish state a reaction starts (the values of AIFishState).
enum class ReactionKind : std::int32_t { avoid = 1, chase = 3, run = 6, special = 7, none = 14 };

// One band of a template's spawning: it applies once the player's size has
// reached playerSize.
struct SpawnBand {
    float playerSize = 0.0f;
    int maxCount = 0; // most of the template's fish in play at once
    float respawnMin = 0.0f; // seconds between spawns
    float respawnMax = 0.0f;
};

// A fish placed at a fixed stage point when the stage starts.
struct StaticSpawn {
    float x = 0.0f;
    float y = 0.0f;
    bool doRespawn = false;
};

// What a fish does on noticing a fish of another class, and how often.
struct Reaction {
    ReactionKind kind = ReactionKind::none;
    float reactFreq = 1.0f; // 0 to 1
};

// The eye image a computer fish shows while it is lured.
struct HypnoFx {
    float eyeScale = 1.0f;
    std::string eyeImg; // empty: no eye
    Float2 eyeLoc { 0.0f, 0.0f }; // from the fish's origin, facing left
};
