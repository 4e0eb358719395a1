/*
 * Shows one stage's marker on the map, as a still picture, a blinking one or a clickable button.
 * init builds the pictures in a group of their own with the button beside it and ends in the Off
 * state, so it has to run before any other state is set. setState then picks what is visible, and
 * update does the blinking of the Current state.
 */
#include "game/flow/menus/CheckpointButton.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/ui/ImageButton.h"
#include "game/fish/GameFiles.h"
#include "game/flow/StageList.h"
#include "game/flow/menus/MapScreen.h"

#include <string>

namespace {

// A centred sprite of the image, added to the group.
ImageSprite* addCentredImage(Group& group, const char* file)
{
    Surface* image = Engine::instance()->getImage(file);
    if (!image)
        return nullptr;
    image->setPivotMode(1);
    // The caller gets a bare pointer, which relies on the group holding the sprite once this local
    // reference ends.
    engine::RefPtr<ImageSprite> sprite = new ImageSprite(image);
    group.addChild(sprite.get());
    return sprite.get();
}

void show(SceneObject* object, bool visible)
{
    if (object)
        object->setVisible(visible);
}

} // namespace

CheckpointButton::CheckpointButton()
{
    // Mended: checkpoint group never picked
    // Its button's mouse flag climbs to the group, which would answer for
    // a disabled button; disabled, it only searches its children.
    setEnabled(false);
}

CheckpointButton::~CheckpointButton() = default;

void CheckpointButton::init(MapScreen* map, const StageInfo& stage)
{
    m_map = map;
    engine::RefPtr<Group> images = new Group;
    addChild(images.get());
    m_images = images.get();
    m_off = addCentredImage(*m_images, gamefiles::checkpointOff);
    m_checked = addCentredImage(*m_images, gamefiles::checkpointChecked);
    m_high = addCentredImage(*m_images, gamefiles::checkpointHigh);

    Engine* engine = Engine::instance();
    engine::RefPtr<ImageButton> button = new ImageButton;
    button->setCentered(true);
    // m_button is set only if the button took its images, which is why setState tests it first.
    if (button->setImages(engine->getImage(gamefiles::checkpointOn),
            engine->getImage(gamefiles::checkpointHigh), engine->getImage(gamefiles::checkpointHigh))) {
        button->setSounds(gamefiles::mouseOverSound, gamefiles::mouseDownSound);
        button->setName("checkpointBtn");
        if (m_map) {
            m_map->registerChild(button.get(), "checkpointBtn");
            // Every checkpoint's button has the same name, so the action tells them apart: stage
            // index 4 gives "mapBtn4".
            m_map->bindAction(button.get(), "checkpointBtn", "mapBtn" + std::to_string(stage.index));
        }
        addChild(button.get());
        m_button = button.get();
    }
    setPosition(stage.mapPos.x, stage.mapPos.y);
    setState(Off);
}

void CheckpointButton::setState(int state)
{
    m_state = state;
    const bool asButton = state == On;
    // The pictures and the button exclude each other: On hides the whole group, and any other
    // state hides and disables the button.
    show(m_images, !asButton);
    show(m_off, state == Off);
    show(m_checked, state == Checked);
    show(m_high, state == Current);
    if (m_button) {
        m_button->setVisible(asButton);
        m_button->setEnabled(asButton);
    }
    if (state == Current)
        m_blinkTimer = blinkTime;
    // Current needs updates for its blink. On has no blink but still wants the Group::update call
    // that ends update.
    if (state == Current || state == On)
        setOwnFlags(NeedsUpdate);
    else
        clearOwnFlags(NeedsUpdate);
}

void CheckpointButton::update(UpdateContext& context)
{
    if (m_state == Current) {
        m_blinkTimer -= context.dt;
        if (m_blinkTimer < 0.0f) {
            if (m_off && m_high) {
                // The second line reads the flag just flipped, so exactly one of the two pictures
                // shows after each blink.
                m_off->setVisible(!m_off->isVisible());
                m_high->setVisible(!m_off->isVisible());
            }
            // Restarts from the full time without carrying the overshoot over, so a long frame
            // flips the pictures once at most.
            m_blinkTimer = blinkTime;
        }
    }
    Group::update(context);
}
