// The stage's collision loop over its fish: every bite and every touch
// between two fish starts here. The stage adds what happens to each fish
// after its partners (the bubble jets) through the callback.
#pragma once

#include <functional>

class FishBase;
class StageServices;

// Walks the stage's fish list by index, reading its length again at every
// step (a fish brought into play meanwhile takes part at once). For each
// fish A, each later fish B: A eats B, or else the player bites B's tail;
// B eats A, or else the player bites A's tail; then the touches both ways.
// An eat either way ends A's partners. Afterwards, when A is still in play
// and can be pushed, pushable(A) runs.
void resolveFishPairs(StageServices& stage, const std::function<void(FishBase*)>& pushable);
