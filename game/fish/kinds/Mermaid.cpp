/*
 * Carries a bonus fish across the stage in a single Special-state pass. startSpecial fixes the
 * heading and starts the sparkles and drop timer, then doSpecial throws fish from a template that
 * belongs to her alone. Once she is outside the play area, doSpecial holds her there until that
 * template reports it is done. createEffects builds both the template and the sparkles, and the
 * later steps check each for null.
 */
#include "game/fish/kinds/Mermaid.h"

#include "engine/core/Random.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishType.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/kinds/BonusBubble2X.h"

Mermaid::Mermaid()
{
    m_fishKind = FishKind::bonus;
    m_canBeStunned = false;
    m_canBeSucked = false;
    m_canBePushed = false;
    m_canBeLured = false;
}

Mermaid::~Mermaid() = default;

void Mermaid::setAnimPath(const std::string& path) { loadAnims(path + "swim\\swim_cycle.", "", "", ""); }

void Mermaid::createEffects()
{
    AIFish::createEffects();
    m_fallingType = std::make_unique<FishType>();
    m_fallingType->load(gamefiles::fallingBonusFish, 10);
    m_fallingType->createPool();
    m_fallingType->setDisplayMenuImage(false);
    m_fallingType->setMode(FishTypeMode::manual);
    m_sparkles = new ParticleSystem;
    m_sparkles->load(gamefiles::mermaidSparklesFx);
    addChild(m_sparkles);
}

void Mermaid::startSpecial()
{
    // Quirk: mermaid strip wider than 80
    const Vec2 head = getHeadPoint();
    const bool right = getX() < 0.0f;
    m_desiredVelocity.x = right ? m_maxSpeedX : -m_maxSpeedX;
    m_desiredVelocity.y = 0.0f;
    m_state = AIFishState::Special;
    m_dropTimer = 0.5f;
    // The sparkles trail 140 px behind her head.
    if (m_sparkles) {
        m_sparkles->setPosition(head.x - getX() + (right ? -140.0f : 140.0f), head.y - getY());
        m_sparkles->start();
    }
    m_stateTimer = 10000.0f;
    m_moveTimer = 10000.0f;
}

void Mermaid::doSpecial(UpdateContext& context)
{
    StageServices* stage = currentStage();
    if (!stage || !isInPlayArea()) {
        // Returning before FishBase::update means nothing moves her while she waits out here.
        // Without a template there is nothing to wait for, and she leaves play at once.
        m_desiredVelocity.x = 0.0f;
        if (!m_fallingType || m_fallingType->isDone())
            TakeOutOfPlay();
        return;
    }
    m_dropTimer -= context.dt;
    const float x = getHeadPoint().x;
    const float width = static_cast<float>(stage->stageWidth());
    const bool right = m_desiredVelocity.x > 0.0f;
    // The first 100 px on the side she enters from are barred. On a stage 800 wide her head must
    // be between 100 and 800 going right, or between 0 and 700 going left.
    const bool mayThrow = right ? 100.0f < x && x < width : 0.0f < x && x < width - 100.0f;
    if (m_dropTimer < 0.0f && mayThrow && m_fallingType) {
        // Up and backward, behind her head.
        const float vx = -randomFloat(0.3f, 0.6f) * m_velocity.x;
        m_fallingType->setLayer("fg");
        FishBase* bonus = m_fallingType->spawnAt(
            *stage, false, x - 30.0f * (right ? 1.0f : -1.0f), getHeadPoint().y, vx, -140.0f);
        if (auto* bubble = dynamic_cast<BonusBubble2X*>(bonus))
            bubble->pop(0.6f, 1.0f);
        // Reset only by a throw: the timer runs on below zero in the barred strip, so the first
        // bonus comes as soon as her head is past it.
        m_dropTimer = 0.5f;
    }
    FishBase::update(context);
}

void Mermaid::TakeOutOfPlay()
{
    if (m_sparkles)
        m_sparkles->stop();
    AIFish::TakeOutOfPlay();
}

// What her bonuses' template counted last: a throw and its done check count.
int Mermaid::getEatenCount() const { return m_fallingType ? m_fallingType->getBonusEatenCount() : 0; }
