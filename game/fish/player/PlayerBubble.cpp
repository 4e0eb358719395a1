/*
 * Walks the stage's fish kinds downward in size and shows one menu picture at a time. setActive
 * starts the walk afresh; update times each picture and then calls pickNextFood, which hands a
 * kind to showFood or ends the walk with a fade. create must come first, because the rest relies
 * on the player and the bubble image.
 */
#include "game/fish/player/PlayerBubble.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "game/fish/FishBase.h"
#include "game/fish/FishType.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

PlayerBubble::PlayerBubble() = default;

PlayerBubble::~PlayerBubble() = default;

void PlayerBubble::create(FishBase* player)
{
    m_bubbleImage = new ImageSprite(Engine::instance()->getImage(gamefiles::playerBubble));
    m_bubbleImage->setVisible(false);
    addChild(m_bubbleImage.get());
    setVisible(false);
    m_player = player;
}

void PlayerBubble::reset()
{
    if (m_icon) {
        removeChild(m_icon.get());
        m_icon = nullptr;
    }
    m_done = false;
    m_shownType = nullptr;
    // Below 0, so the next update of an active bubble picks a kind at once.
    m_showTimer = -1.0f;
}

void PlayerBubble::setActive(bool active, bool includeEaten)
{
    if (active)
        reset();
    else if (m_active && getOpacity() > 0.0f)
        fade(false, 0.2f, 1.0f, false);
    m_active = active;
    m_includeEaten = includeEaten;
    setVisible(m_player->isVisible());
}

void PlayerBubble::update(UpdateContext& context)
{
    FadeContainer::update(context);
    if (!m_active)
        return;
    if (m_showTimer > 0.0f)
        m_showTimer -= context.dt;
    if (m_showTimer < 0.0f)
        pickNextFood();
}

void PlayerBubble::pickNextFood()
{
    StageServices* stage = currentStage();
    if (!m_done && stage) {
        // The kind on show bounds the next one, which must be strictly smaller: after a size of
        // 0.5, another 0.5 is passed over and 0.3 fits. The first match in list order is taken,
        // not the largest.
        const float limit = m_shownType ? m_shownType->size() : 9999.0f;
        for (const auto& type : stage->fishTypes()) {
            if (type->displayMenuImage() && type->size() < limit && type->size() < m_player->getSize()
                && (type->eatenTotal() == 0 || m_includeEaten)) {
                showFood(type.get());
                return;
            }
        }
    }
    m_done = true;
    m_shownType = nullptr;
    if (m_active && getOpacity() > 0.0f)
        fade(false, 0.2f, 1.0f, false);
    m_active = false;
    m_includeEaten = false;
    setVisible(m_player->isVisible());
}

void PlayerBubble::showFood(FishType* type)
{
    if (m_icon)
        removeChild(m_icon.get());
    m_bubbleImage->setVisible(true);
    Surface* image = nullptr;
    if (type->hsvFilter())
        image = Engine::instance()->findImage(type->hsvFilter()->cacheName(type->getMenuImage()));
    if (!image)
        image = type->menuPicture();
    image->setPivotMode(1);
    m_icon = new ImageSprite(image);
    m_icon->setScale(1.0f, 1.0f);
    m_icon->setPosition(50.0f, 45.0f);
    addChild(m_icon.get());
    m_shownType = type;
    m_showTimer = 2.2f;
    // Only a bubble that has faded out fades in; between two pictures of one walk it stays lit.
    if (getOpacity() <= 0.0f)
        fade(true, 0.2f, 1.0f, false);
}
