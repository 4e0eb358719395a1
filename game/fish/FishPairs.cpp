/*
 * Weighs each fish against those after it in the stage's list, testing both directions of a bite
 * and of a touch in one visit to the pair. Mouths are tested against collision rects for eating
 * and against tail rects for tail bites; the fish carry out the result through eatFish and
 * collide.
 */
#include "game/fish/FishPairs.h"

#include "game/fish/FishBase.h"
#include "game/fish/StageServices.h"

#include <vector>

namespace {

// Whether biter, the player on a stage that allows it, may bite the tail of
// other.
bool bitesTail(const FishBase* biter, FishBase* other, const FishBase* tailBiter)
{
    return biter == tailBiter && other->isTailBiteable()
        && biter->getMouthRect().intersects(other->getTailRect().getRect());
}

} // namespace

void resolveFishPairs(StageServices& stage, const std::function<void(FishBase*)>& pushable)
{
    const std::vector<FishBase*>& fish = stage.fishList();
    // Only the player bites tails, and not on a menu stage.
    const FishBase* tailBiter = stage.stageType() != StageType::menu ? stage.playerAsFish() : nullptr;
    for (std::size_t i = 0; i < fish.size(); ++i) {
        FishBase* a = fish[i];
        // Copied once for all of A's partners, so the tests keep using this rect even if a collide
        // moves A meanwhile.
        const CollisionRect rectA = a->getCollisionRect();
        for (std::size_t j = i + 1; j < fish.size(); ++j) {
            FishBase* b = fish[j];
            const CollisionRect rectB = b->getCollisionRect();
            // A mouth contact that isEdibleBy refuses does not fall back to a tail bite, since the
            // else belongs to the outer test; the pair still goes on to the touches.
            if (a->canEat(b) && rectB.intersectsRect(a->getMouthRect())) {
                if (b->isEdibleBy(a)) {
                    a->eatFish(b);
                    break;
                }
            } else if (bitesTail(a, b, tailBiter)) {
                a->eatFish(b);
            }
            if (b->canEat(a) && rectA.intersectsRect(b->getMouthRect())) {
                if (a->isEdibleBy(b)) {
                    b->eatFish(a);
                    break;
                }
            } else if (bitesTail(b, a, tailBiter)) {
                b->eatFish(a);
            }
            if (b->canCollide() && b->getTouchRect().intersects(rectA))
                b->collide(a);
            if (a->canCollide() && a->getTouchRect().intersects(rectB))
                a->collide(b);
        }
        if (a->isInPlay() && a->canBePushed() && pushable)
            pushable(a);
    }
}
