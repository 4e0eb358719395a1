/*
 * Animates a scene group over a limited life. Each update turns the spent share of that life into
 * opacity and scale, then moves the group either in a straight line from home to a destination or
 * by velocity, acceleration and force. An optional text label becomes its only child and is kept
 * within the window's width.
 */
#include "engine/ui/Splat.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Font.h"
#include "engine/core/Window.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

Splat::Splat() { setOwnFlags(NeedsUpdate); }

Splat::~Splat() = default;

void Splat::setHome(float x, float y)
{
    m_home = Vec2(x, y);
    setPosition(x, y);
}

void Splat::setDestination(float x, float y)
{
    // From now on update ignores velocity, acceleration and force, and the splat arrives just as
    // its life ends.
    m_hasDestination = true;
    m_destination = Vec2(x, y);
}

void Splat::setEndCallback(EndCallback callback, std::intptr_t argument)
{
    m_endCallback = callback;
    m_callbackArgument = argument;
}

void Splat::fireEndCallback()
{
    if (m_endCallback)
        m_endCallback(m_callbackArgument);
}

void Splat::setText(const std::string& text)
{
    if (text.empty())
        return;
    engine::RefPtr<TextLabel> label = new TextLabel;
    // The label takes the font held at this moment, so the font has to be set before the text.
    label->setFont(m_textFont.get());
    label->setHAlign(1);
    label->setText(text);
    removeAllChildren();
    addChild(label.get());
    // The width read below must already include the new label.
    computeBounds();

    Engine* engine = Engine::instance();
    Window* window = engine ? engine->getWindow() : nullptr;
    const float half = getBounds().width() / 2.0f;
    float x = getX();
    // The position is taken as the text's centre. In a window 800 wide, a text 200 wide at x 750
    // would reach 850, so it moves to 700.
    if (x - half < 0.0f)
        x = half;
    else if (window && x + half > static_cast<float>(window->getWidth()))
        x = static_cast<float>(window->getWidth()) - half;
    setPosition(x, getY());
}

void Splat::applyRenderState(Canvas& canvas)
{
    canvas.translate(getX(), getY());
    const Float2 scale = getScale();
    canvas.scale(scale.x, scale.y);
    canvas.multiplyOpacity(getOpacity());
    if (Font* font = getFont())
        canvas.setFont(font);
}

void Splat::update(UpdateContext& context)
{
    const float dt = context.dt;
    m_lifeLeft -= dt;
    // Quirk: dead splat leaves next update
    if (m_lifeLeft < 0.0f)
        return; // expired: the factory takes it away

    // Mended: zero life shows the end
    // A life of 0 shows the end values at once.
    const float t = m_lifeTotal != 0.0f ? (m_lifeTotal - m_lifeLeft) / m_lifeTotal : 1.0f;
    const float opacity = std::clamp(m_startOpacity + t * (m_endOpacity - m_startOpacity), 0.0f, 1.0f);

    // Mended: equal alphas step the scale
    // Equal alphas make the scale jump from start to end at that point.
    float s;
    // The scale changes only between the two alphas, which are shares of the life. With alphas
    // 0.25 and 0.75, t = 0.5 gives s = 0.5, so a scale from 1 to 3 stands at 2.
    if (t < m_startAlpha)
        s = 0.0f;
    else if (t > m_endAlpha || m_endAlpha == m_startAlpha)
        s = 1.0f;
    else
        s = (t - m_startAlpha) / (m_endAlpha - m_startAlpha);
    float scale = m_startScale + s * (m_endScale - m_startScale);
    // Written as a negated test so that a non-number also becomes 0.
    if (!(scale > 0.0f))
        scale = 0.0f;
    setScale(scale, scale);
    setOpacity(opacity);

    if (m_hasDestination) {
        setPosition(m_home.x + (m_destination.x - m_home.x) * t, m_home.y + (m_destination.y - m_home.y) * t);
    } else {
        Vec2 v = m_velocity;
        Vec2 d = v;
        // Acceleration acts along the direction of travel. Velocity (3, 4) at rate 5 over 0.1
        // seconds gains (0.3, 0.4), taking the speed from 5 to 5.5.
        d.normalize();
        d.scale(dt * m_accelerationRate);
        if (m_accelerationRate < 0.0f) {
            // Slowing down ends at rest, never in a turn.
            const auto slow = [](float from, float by) {
                const float to = from + by;
                // A change of sign means the step overshot rest: 0.2 slowed by 0.5 gives 0 instead
                // of -0.3. Each axis stops by itself.
                return (from > 0.0f && to < 0.0f) || (from < 0.0f && to > 0.0f) ? 0.0f : to;
            };
            v = Vec2(slow(v.x, d.x), slow(v.y, d.y));
        } else {
            v.add(d);
        }
        // The force comes after the slowing, so it can still move a splat that has just been
        // brought to rest.
        v.add(Vec2(m_force.x * dt, m_force.y * dt));
        m_velocity = v;
        setPosition(getX() + v.x * dt, getY() + v.y * dt);
    }

    Group::update(context);
}
