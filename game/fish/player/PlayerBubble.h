// The food bubble: a hint above the player that shows, one after another
// for 2.2 s each, the menu images of the stage's fish kinds it can eat now,
// walking down the stage's list to ever smaller kinds, then fades out until
// it is started again.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/FadeContainer.h"

class FishBase;
class FishType;
class ImageSprite;

class PlayerBubble : public FadeContainer {
public:
    PlayerBubble();
    ~PlayerBubble() override;

    // The bubble image (it must exist), hidden; the bubble hidden too.
    void create(FishBase* player);
    // No icon, no kind shown; the walk starts over.
    void reset();
    // Starting it resets the walk; stopping it fades a shown bubble out.
    // Either way it takes the player's visibility. With includeEaten kinds
    // the player has eaten before may be shown as well.
    void setActive(bool active, bool includeEaten);
    // The type's menu image, recoloured as its fish are when the cache
    // holds that image, in the bubble for 2.2 s.
    void showFood(FishType* type);
    // The next kind smaller than the one shown and than the player, or the
    // end of the walk.
    void pickNextFood();
    void update(UpdateContext& context) override;

    ImageSprite* bubbleImage() const { return m_bubbleImage.get(); }
    ImageSprite* icon() const { return m_icon.get(); }
    FishType* shownType() const { return m_shownType; }
    bool isActive() const { return m_active; }
    bool isDone() const { return m_done; }

private:
    FishBase* m_player = nullptr; // no reference: the player owns the bubble
    engine::RefPtr<ImageSprite> m_bubbleImage; // also a child
    engine::RefPtr<ImageSprite> m_icon; // also a child
    float m_showTimer = -1.0f;
    FishType* m_shownType = nullptr; // the stage owns its templates
    bool m_active = false;
    bool m_includeEaten = false;
    bool m_done = false;
};
