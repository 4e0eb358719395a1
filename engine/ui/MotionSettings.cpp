/*
 * Collects ranges of motion from a file's elements and draws random start values from them for one
 * object at a time. Reading changes the settings, while drawing leaves them as they are, so one
 * set can serve many objects once its elements are read.
 */
#include "engine/ui/MotionSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/WobbleModifier.h"

void MotionSettings::readElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "velocity") {
        // These defaults stand in for a missing attribute only: a "velocity" without startX gives
        // 0 to 10, but no "velocity" at all leaves (0, 0).
        velocityX = XmlHandler::getRange(attributes, "startX", Vec2(0.0f, 10.0f));
        velocityY = XmlHandler::getRange(attributes, "startY", Vec2(0.0f, 10.0f));
    } else if (name == "acceleration") {
        accelerationRate = XmlHandler::getRange(attributes, "rate", Vec2(0.0f, 0.0f));
    } else if (name == "extForce") {
        force = XmlHandler::getVec2(attributes, "force", Vec2(0.0f, 0.0f));
    } else if (name == "rotation") {
        rotation = XmlHandler::getRange(attributes, "degrees", Vec2(0.0f, 0.0f));
    } else if (name == "scale") {
        startScale = XmlHandler::getRange(attributes, "startScale", Vec2(1.0f, 1.0f));
        endScale = XmlHandler::getRange(attributes, "endScale", Vec2(1.0f, 1.0f));
    } else if (name == "jitter") {
        const std::string axis = XmlHandler::getString(attributes, "axis", "");
        const Vec2 rate = XmlHandler::getRange(attributes, "rate", Vec2(0.0f, 0.0f));
        const Vec2 amplitude = XmlHandler::getRange(attributes, "amplitude", Vec2(0.0f, 0.0f));
        // Each "jitter" element sets one axis, so a wobble on both takes two elements; another
        // axis value sets nothing.
        if (axis == "X") {
            jitterXRate = rate;
            jitterXAmplitude = amplitude;
        } else if (axis == "Y") {
            jitterYRate = rate;
            jitterYAmplitude = amplitude;
        }
    }
}

Vec2 MotionSettings::drawVelocity() const
{
    const float vx = velocityX.randomInRange();
    const float vy = velocityY.randomInRange();
    Vec2 velocity(vx, vy);
    // The turn comes after both parts are drawn, so it changes the direction and keeps the speed.
    velocity.rotate(rotation.randomInRange());
    return velocity;
}

void MotionSettings::drawJitter(SceneObject& object) const
{
    const float rateX = jitterXRate.randomInRange();
    const float rateY = jitterYRate.randomInRange();
    if (rateX == 0.0f && rateY == 0.0f)
        return;
    const float amplitudeX = jitterXAmplitude.randomInRange();
    const float amplitudeY = jitterYAmplitude.randomInRange();
    // Clearing first makes a repeated call replace the earlier wobble instead of adding a second;
    // every other controller of the object goes too.
    object.removeAllControllers();
    object.addController(new WobbleModifier(rateX, rateY, amplitudeX, amplitudeY, 0.0f));
}
