/*
 * Runs a shell through opening, open, shutting and shut inside the Special state, with Wander as
 * the rest between rounds. doWander counts down to startSpecial, which readies the pearl and plays
 * the strip; doSpecial then moves m_openPhase on and, once shut, finishes the eating and goes back
 * to rest. The phase, m_hasPearl and the pearl sprite's visibility together decide whether the
 * oyster can be eaten. Its eaten override never calls the base version, so losing the pearl only
 * alters the pearl's state and the shell carries on.
 */
#include "game/fish/kinds/Oyster.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Random.h"
#include "engine/core/Surface.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/AttachedFx.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

namespace {

// Where a point of the mid-ground shows; the point itself without a stage.
Vec2 midGround(const Vec2& point)
{
    StageServices* stage = currentStage();
    return stage ? stage->parallaxPosition(point.x, point.y, StageServices::midGroundLayer) : point;
}

} // namespace

Oyster::Oyster()
{
    m_fishKind = FishKind::bonus;
    m_isBonus = true;
    m_canBeStunned = false;
    m_canBeSucked = false;
    m_canBePushed = false;
    m_canBeLured = false;
    m_countsAsBite = false;
}

Oyster::~Oyster()
{
    // The effect was given this oyster as its host and is reference counted, so it may outlive the
    // oyster and must let go of the pointer first.
    if (m_pearlEffect)
        m_pearlEffect->clearHost();
}

void Oyster::setAnimPath(const std::string& path)
{
    m_hsvFilter = nullptr;
    loadAnims(path + "open.", "", "", "");
    strip(swimIndex)->setFramesCentered(1);
    updateBounds();

    // Held until it is a child: a missing image throws before that.
    engine::RefPtr<Selector> pearls(new Selector);
    auto addImage = [&pearls](const char* file, float scale) {
        Surface* image = Engine::instance()->getImage(file);
        image->setPivotMode(1);
        auto* sprite = new ImageSprite(image);
        sprite->setScale(scale, scale);
        pearls->addChild(sprite);
    };
    // startSpecial casts the pearl kind straight to a selector index, so these three must be added
    // in the order of PearlKind's values.
    addImage(gamefiles::pearl, 1.0f);
    addImage(gamefiles::blackPearl, 1.0f);
    addImage(gamefiles::fishBubblePearl, 1.25f);
    pearls->setVisible(false);
    pearls->setPosition(m_pearlPos.toFloat2());
    pearls->setOpacity(1.0f);
    // A plain pointer is enough from here on: the oyster holds the selector as a child after the
    // local reference ends.
    m_pearlSprite = pearls.get();
    addChild(m_pearlSprite);

    if (GameServices* game = gameServices())
        if (SoundBank* bank = game->soundBank())
            bank->add("oysterPearl", gamefiles::oysterPearlSound, 3, 1.0f, 1.0f, 0);
}

void Oyster::createEffects()
{
    m_chompEffect = new ParticleSystem;
    m_chompEffect->setPosition(0.0f, 8.0f);
    addChild(m_chompEffect);
    m_chompEffect->load(gamefiles::oysterChompFx);
    m_pearlEffect = new AttachedFx;
    m_pearlEffect->init(gamefiles::oysterPearlFx, this, nullptr, 0.0f, 8.0f, true);
}

// The base value is kept apart because choosePearl overwrites m_foodValue with each new pearl.
void Oyster::setFoodValue(float value) { m_foodValue = m_baseFoodValue = value; }

void Oyster::choosePearl()
{
    // One draw settles the kind: below 0.06 a bubble, below 0.15 a black pearl, otherwise a plain
    // one. In a timed game the bubble's share falls through to the black pearl, which then has 15
    // percent instead of 9. With a base value of 20 the pearls are worth 0, 100 and 20.
    const float r = randomFloat(0.0f, 1.0f);
    GameServices* game = gameServices();
    const bool timed = game && game->gameMode() == GameMode::timed;
    if (r < 0.06f && !timed) {
        m_pearlKind = PearlKind::bubble;
        m_foodValue = 0.0f;
    } else if (r < 0.15f) {
        m_pearlKind = PearlKind::blackPearl;
        m_foodValue = 5.0f * m_baseFoodValue;
    } else {
        m_pearlKind = PearlKind::pearl;
        m_foodValue = m_baseFoodValue;
    }
}

void Oyster::AddToPlay()
{
    AIFish::AddToPlay();
    selectStrip(swimIndex);
    startWander();
    // The first opening after entry is sure to have a pearl; only a respawning oyster draws again
    // later.
    m_hasPearl = true;
    choosePearl();
}

void Oyster::startWander()
{
    m_state = AIFishState::Wander;
    m_stateTimer = m_wanderStateChangeFreq.randomInRange();
}

void Oyster::doWander(UpdateContext& context)
{
    FishBase::update(context);
    m_stateTimer -= context.dt;
    // Once the pearl is gone and m_respawn is off, the oyster stays at rest with its timer run
    // out.
    if (m_stateTimer < 0.0f && (m_hasPearl || m_respawn))
        startSpecial();
}

void Oyster::chooseBehaviour()
{
    // From any state but resting it goes back to rest.
    if (m_state != AIFishState::Wander)
        startWander();
    else if (m_hasPearl || m_respawn)
        startSpecial();
}

void Oyster::startSpecial()
{
    // Only this check and the open phase look at the flag, so a shell already shutting finishes
    // that movement, goes to rest and does not open again.
    if (m_shutForGood)
        return;
    m_state = AIFishState::Special;
    m_openPhase = OysterPhase::opening;
    if (AnimImage* open = strip(swimIndex))
        open->setFrame(0);
    playStrip(10.0f);
    // A respawning oyster draws afresh at every opening, with a 60 percent chance of a pearl, even
    // if the last one was not taken.
    if (m_respawn) {
        m_hasPearl = randomFloat(0.0f, 1.0f) < 0.6f;
        choosePearl();
    }
    if (m_hasPearl && m_pearlSprite) {
        m_pearlSprite->setScale(0.0f, 0.0f);
        m_pearlSprite->setPosition(m_pearlPos.toFloat2());
        m_pearlSprite->select(static_cast<int>(m_pearlKind), 0.0f, true);
        m_pearlSprite->setVisible(true);
        if (m_pearlEffect)
            m_pearlEffect->start();
    }
}

void Oyster::doSpecial(UpdateContext& context)
{
    switch (m_openPhase) {
    case OysterPhase::opening:
        // The pearl grows with the shell. On a strip of 10 frames the last is frame 9, which gives
        // 0.9 * 0.9 = 0.81.
        setPearlScale(0.9f * openFraction());
        if (stripStopped(swimIndex)) {
            m_moveTimer = m_wanderMoveChangeFreq.randomInRange();
            m_openPhase = OysterPhase::open;
        }
        break;
    case OysterPhase::open:
        // Quirk: oyster left open stays open
        if (!m_shutForGood) {
            m_moveTimer -= context.dt;
            if (m_moveTimer < 0.0f) {
                // The phase must be set before the call, because bite puts it back to open when
                // something in the mouth is too big.
                m_openPhase = OysterPhase::shutting;
                bite();
            }
        }
        break;
    case OysterPhase::shutting: {
        const float s = 0.8f * openFraction();
        // Small pearls vanish at once instead of shrinking to a dot: with 10 frames, frame 4 shows
        // 0.32 but frame 3 would give 0.24 and shows nothing.
        setPearlScale(s < 0.3f ? 0.0f : s);
        if (stripStopped(swimIndex)) {
            m_moveTimer = m_wanderMoveChangeFreq.randomInRange();
            m_openPhase = OysterPhase::shut;
        }
        break;
    }
    // The shut phase lasts a single update. The state is not Wander at this point, so
    // chooseBehaviour sends the oyster back to rest.
    default:
        eatFishFinish();
        if (m_chompEffect)
            m_chompEffect->start();
        if (m_pearlEffect)
            m_pearlEffect->stop();
        chooseBehaviour();
        break;
    }
    FishBase::update(context);
}

void Oyster::bite()
{
    StageServices* stage = currentStage();
    if (!stage)
        return;
    const std::vector<FishBase*>& fish = stage->fishList();
    auto inMouth = [this](FishBase* other) {
        return other != this && other->getCollisionRect().intersectsRect(m_mouthRect);
    };
    // The whole mouth is checked before anything is eaten. In a single pass, an edible fish could
    // be taken before a bigger one further down the list called the bite off.
    for (std::size_t i = 0; i < fish.size(); ++i) {
        if (inMouth(fish[i]) && !fish[i]->isEdibleBy(this)) {
            // Too big to bite: open a while longer.
            m_moveTimer = 0.5f;
            m_openPhase = OysterPhase::open;
            return;
        }
    }
    bool caught = false;
    for (std::size_t i = 0; i < fish.size(); ++i) {
        if (inMouth(fish[i]) && fish[i]->isEdibleBy(this)) {
            eatFish(fish[i]);
            caught = true;
        }
    }
    playSound("oysterBite", 0.6f, 1.0f);
    // The negative rate runs the strip backward, five times as fast as it opened. When the bite is
    // called off this line is not reached, so the shell stays visibly open.
    playStrip(-50.0f);
    if (caught)
        playSound("oysterBite", 1.0f, 0.6f);
}

void Oyster::eatFish(FishBase* victim)
{
    victim->startEaten(this, 0.1f);
    // Victims are kept until the shell is shut, when doSpecial calls eatFishFinish.
    m_victims.push_back(victim);
}

bool Oyster::isSmallerThan(float)
{
    return m_state == AIFishState::Special && m_openPhase == OysterPhase::open && m_hasPearl && m_pearlSprite
        && m_pearlSprite->isVisible();
}

bool Oyster::isEdibleBy(FishBase*) { return isSmallerThan(0.0f); }

void Oyster::startEaten(FishBase* eater, float seconds)
{
    // The shell goes on opening and shutting while the pearl is taken.
    const float stateTimer = m_stateTimer;
    const float moveTimer = m_moveTimer;
    AIFish::startEaten(eater, seconds);
    m_stateTimer = stateTimer;
    m_moveTimer = moveTimer;
}

void Oyster::updateBeingEaten(UpdateContext& context)
{
    // Decided: the pearl rides at full size
    // Nothing counts the eat down, so the pearl stays at the eater's head
    // at full size until it is swallowed.
    if (m_eater && m_pearlSprite) {
        // The sprite's position is relative to the oyster, so the eater's head is measured from
        // where the oyster shows. With the head at (300, 200), the oyster showing at (250, 180)
        // and the pearl's place at (0, 15), v is (50, 5) and the sprite goes to (50, 20).
        Vec2 v = m_eater->getHeadPoint();
        v.subtract(midGround(Vec2(getX(), getY())));
        v.subtract(m_pearlPos);
        m_pearlSprite->setScale(1.0f, 1.0f);
        m_pearlSprite->setPosition(m_pearlPos.x + v.x, m_pearlPos.y + v.y);
    }
    doSpecial(context);
}

bool Oyster::eaten(FishBase* eater)
{
    // Mended: pearl counted for player only
    StageServices* stage = currentStage();
    if (stage && eater && eater == static_cast<FishBase*>(stage->playerFish()))
        ++m_eatenCount;
    m_hasPearl = false;
    if (m_pearlSprite) {
        m_pearlSprite->setVisible(false);
        m_pearlSprite->setPosition(m_pearlPos.toFloat2());
    }
    if (m_pearlEffect)
        m_pearlEffect->stop();
    m_beingEaten = false;
    m_eater = nullptr;
    // Back in Special with m_openPhase untouched, the shell carries on from the phase it had
    // reached and still shuts and bites.
    m_state = AIFishState::Special;
    return true;
}

void Oyster::updateSpots()
{
    m_headPoint = m_tailPoint = midGround(Vec2(getX(), getY()));
    m_mouthRect = Rect(m_headPoint.x + m_hotSpot.left, m_headPoint.y + m_hotSpot.top,
        m_headPoint.x + m_hotSpot.right, m_headPoint.y + m_hotSpot.bottom);
    const Rect& tail = m_tailSpot.getRect();
    m_tailRect.set(m_tailPoint.x + tail.left, m_tailPoint.y + tail.top, m_tailPoint.x + tail.right,
        m_tailPoint.y + tail.bottom);
}

void Oyster::updateCollisionRect()
{
    FishBase::updateCollisionRect();
    // Sending the point (0, 0) through the layer yields the layer's displacement, which is then
    // added to the rectangle the base class worked out.
    const Vec2 shift = midGround(Vec2());
    m_collisionRect.offset(shift.x, shift.y);
}

void Oyster::updateAnimState(UpdateContext&) { selectStrip(swimIndex); }

float Oyster::openFraction() const
{
    // Mended: empty strips are stopped
    const AnimImage* open = strip(swimIndex);
    const int frames = open ? open->frameCount() : 0;
    // The result stays below 1, since the last frame's index is one less than the count.
    return frames > 0 ? static_cast<float>(open->currentFrame()) / static_cast<float>(frames) : 0.0f;
}

void Oyster::setPearlScale(float scale)
{
    if (m_pearlSprite)
        m_pearlSprite->setScale(scale, scale);
}

void Oyster::playStrip(float framesPerSecond)
{
    AnimImage* open = strip(swimIndex);
    if (!open)
        return;
    open->setFrameRate(framesPerSecond);
    // The opening and shutting phases end when the strip stops, so it must not loop.
    open->setLooping(false);
    open->play();
}
