#include "game/fish/kinds/BonusBubble2X.h"

#include "game/fish/AttachedFx.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

BonusBubble2X::BonusBubble2X()
{
    m_fishKind = FishKind::bonus;
    m_isBonus = true;
    m_isScoreOnly = true;
    m_canBeLured = false;
    m_countsAsBite = false;
}

BonusBubble2X::~BonusBubble2X()
{
    if (m_starEffect)
        m_starEffect->clearHost();
}

void BonusBubble2X::setAnimPath(const std::string& path) { loadAnims(path, "", "", ""); }

void BonusBubble2X::updateAnimState(UpdateContext&) { selectStrip(swimIndex); }

void BonusBubble2X::AddToPlay()
{
    selectStrip(swimIndex);
    AIFish::AddToPlay();
    m_popping = false;
}

void BonusBubble2X::TakeOutOfPlay()
{
    if (m_starEffect)
        m_starEffect->stop();
    AIFish::TakeOutOfPlay();
}

void BonusBubble2X::doEnter(UpdateContext& context)
{
    startSpecial();
    if (m_starEffect)
        m_starEffect->start();
    FishBase::update(context);
}

void BonusBubble2X::startSpecial()
{
    m_state = AIFishState::Special;
    // Quirk: falling bonus speed sign
    if (!m_isStaticSpawn)
        m_desiredVelocity.y = -m_maxSpeedY;
}

void BonusBubble2X::doSpecial(UpdateContext& context)
{
    StageServices* stage = currentStage();
    const float y = getY();
    // The way it is meant to move says which edge it leaves by.
    // Mended: a sinking bubble pushed off the top leaves
    // Or a push that carries it up past the top: a bubble jet sends a sinking
    // one thousands of pixels above the stage, which it would take minutes to
    // sink back through, while the mermaid who threw it waits for it.
    const bool offTop = (m_desiredVelocity.y < 0.0f || m_velocity.y < 0.0f) && y < -getBounds().height();
    const bool offBottom
        = m_desiredVelocity.y > 0.0f && stage && y > static_cast<float>(stage->stageHeight());
    if (offTop || offBottom) {
        TakeOutOfPlay();
        return;
    }
    if (m_popping && m_popTime > 0.0f) {
        m_popTime -= context.dt;
        if (m_popTime <= 0.0f) {
            m_popTime = 0.0f;
            m_popping = false;
        }
        resize((1.0f - m_popTime / m_popDuration) * m_popTargetScale);
    }
    FishBase::update(context);
}

bool BonusBubble2X::isEdibleBy(FishBase* eater)
{
    StageServices* stage = currentStage();
    return stage && eater && eater == static_cast<FishBase*>(stage->playerFish()) && !m_beingEaten;
}

void BonusBubble2X::pop(float seconds, float targetScale)
{
    m_popDuration = m_popTime = seconds;
    m_popping = true;
    m_popTargetScale = targetScale;
    resize(0.1f);
}

void BonusBubble2X::makeStarEffect(float offsetX, float offsetY)
{
    m_starEffect = new AttachedFx;
    m_starEffect->init(gamefiles::bonusStarFx, this, nullptr, offsetX, offsetY, false);
}

void BonusBubble2X::resize(float scale)
{
    m_scale = scale;
    face(isFacingRight());
    updateSpots();
    updateCollisionRect();
}
