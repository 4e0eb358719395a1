/*
 * Shows the up, over or down image by selecting a child of a Selector, with the Frame values as
 * child indices. The mouse handlers combine that choice with Button's own handling and its pressed
 * flag. A release changes no image, so the down image stays until the pointer leaves.
 */
#include "engine/ui/ImageButton.h"

#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/ui/Selector.h"

ImageButton::ImageButton() = default;

ImageButton::~ImageButton() = default;

bool ImageButton::setImages(Surface* up, Surface* over, Surface* down)
{
    if (!up)
        return false;
    m_selector = new Selector;
    addChild(m_selector);
    Surface* const frames[] = { up, over ? over : up, down ? down : (over ? over : up) };
    Surface* const given[] = { up, over, down };
    for (int i = 0; i < 3; ++i) {
        // The pivot is read here, before the bounds are computed, so setCentered has to be called
        // before setImages.
        if (given[i])
            given[i]->setPivotMode(isCentered() ? 1 : 0);
        ImageSprite* sprite = new ImageSprite(frames[i]);
        m_selector->addChild(sprite);
        if (i == UpFrame) {
            sprite->computeBounds();
            setBounds(sprite->getBounds());
        }
    }
    setOwnFlags(TakesMouse);
    m_selector->select(UpFrame, 0.0f, true);
    setName("ImageButton");
    return true;
}

void ImageButton::show(Frame frame)
{
    if (m_selector)
        m_selector->select(frame, 0.0f, true);
}

int ImageButton::shownFrame() const { return m_selector ? m_selector->selectedIndex() : -1; }

void ImageButton::onLeftDown()
{
    Button::onLeftDown();
    show(DownFrame);
}

void ImageButton::onMouseEnter()
{
    // Quirk: press outlasts a release elsewhere
    show(isPressed() ? DownFrame : OverFrame);
    Button::onMouseEnter();
}

void ImageButton::onMouseLeave()
{
    // The pressed flag survives leaving, and onMouseEnter reads it.
    show(UpFrame);
    Button::onMouseLeave();
}
