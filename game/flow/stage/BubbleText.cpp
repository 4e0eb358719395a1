/*
 * Builds a word out of separate letter groups and runs each through a small state machine. Waiting
 * counts down a start delay, Growing raises the scale from 0 to 1, Shown rests, and Popped is both
 * the state before the first appear and the one after a burst. setText has to come before showAt,
 * which places the letters and starts their timers. The staggered entrance comes from the start
 * delays alone, since showAt calls appear on every letter in the same pass.
 */
#include "game/flow/stage/BubbleText.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Random.h"
#include "engine/core/Surface.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WobbleModifier.h"
#include "game/fish/GameFiles.h"

BubbleLetter::BubbleLetter() = default;

BubbleLetter::~BubbleLetter() = default;

void BubbleLetter::init(char character, float startDelay)
{
    m_startDelay = startDelay;
    m_blank = character == ' ';

    m_text = new TextLabel;
    m_text->setFont(gamefiles::letterFont);
    m_text->setHAlign(1);
    m_text->setVAlign(1);
    m_text->setPosition(-3.0f, 0.0f);
    m_text->setText(std::string(1, character));
    addChild(m_text.get());

    Surface* image = Engine::instance()->getImage(gamefiles::letterBubble);
    image->setPivotMode(1);
    m_bubble = new ImageSprite(image);
    addChild(m_bubble.get());

    m_burst = new ParticleSystem;
    m_burst->load(gamefiles::playerEatBonusFx);
    addChild(m_burst.get());

    setVisible(false);
}

void BubbleLetter::appear(const Vec2& position)
{
    // A blank stays in state Popped, so update and pop pass it by, while showAt still advances by
    // one spacing for it and so leaves the gap.
    if (m_blank)
        return;
    setPosition(position.x, position.y);
    setOwnFlags(NeedsUpdate);
    // pop hides these two one by one, so a letter shown again needs both turned back on, not just
    // the group.
    m_text->setVisible(true);
    m_bubble->setVisible(true);
    // The group becomes visible even while the letter waits; scale 0 keeps it unseen until Growing
    // raises it.
    setScale(0.0f, 0.0f);
    setVisible(true);
    if (m_startDelay > 0.0f) {
        m_timer = m_startDelay;
        m_state = Waiting;
    } else {
        m_timer = m_growTime;
        m_state = Growing;
    }
}

void BubbleLetter::pop()
{
    // Quirk: a waiting letter ignores a pop
    if (m_state != Growing && m_state != Shown)
        return;
    m_burst->stop();
    m_burst->start();
    m_bubble->setVisible(false);
    m_text->setVisible(false);
    m_state = Popped;
}

void BubbleLetter::update(UpdateContext& context)
{
    if (m_state == Growing) {
        m_timer -= context.dt;
        // The clamp makes the last scale exactly 1 and lets the test for 0 below succeed. With
        // 0.05 s of 0.2 s left the scale is 1 - 0.25 = 0.75.
        if (m_timer < 0.0f)
            m_timer = 0.0f;
        const float s = 1.0f - m_timer / m_growTime;
        setScale(s, s);
        if (m_timer == 0.0f)
            m_state = Shown;
    } else if (m_state == Waiting) {
        m_timer -= context.dt;
        if (m_timer < 0.0f) {
            m_state = Growing;
            m_timer = m_growTime;
        }
    }
    Group::update(context);
}

BubbleText::BubbleText() = default;

BubbleText::~BubbleText() = default;

void BubbleText::setText(const std::string& text, float delayStep, float spacing, float firstDelay)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        engine::RefPtr<BubbleLetter> letter = new BubbleLetter;
        addChild(letter.get());
        // With a delayStep of 0.1 and a firstDelay of 0.5, the third letter (i = 2) waits 0.7 s.
        letter->init(text[i], static_cast<float>(i) * delayStep + firstDelay);
        engine::RefPtr<WobbleModifier> wobble
            = new WobbleModifier(0.5f, randomFloat(2.5f, 3.5f), 0.0f, 0.2f, 0.0f);
        // A random starting phase, which also moves the letter once.
        UpdateContext phase;
        phase.dt = randomFloat(0.0f, 2.0f);
        wobble->update(phase, letter.get());
        letter->addController(wobble.get());
        m_letters.push_back(letter);
    }
    m_spacing = spacing;
}

void BubbleText::showAt(const Vec2& position)
{
    setPosition(position.x, position.y);
    float x = 0.0f;
    for (const auto& letter : m_letters) {
        x += m_spacing;
        letter->appear(Vec2 { x, 0.0f });
    }
}

void BubbleText::popAll()
{
    for (const auto& letter : m_letters)
        letter->pop();
}

void BubbleText::applyRenderState(Canvas& canvas)
{
    canvas.setPixelSnap(2);
    Group::applyRenderState(canvas);
}
