/*
 * Turns a checked flag and the pointer's comings and goings into one of four images. The images
 * become children of a Selector in the order of the Frame enum, so an enum value is also the child
 * index to select. The mouse handlers pick the frame from the flag and then pass the event on to
 * Button.
 */
#include "engine/ui/CheckBox.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/Selector.h"

CheckBox::CheckBox() = default;

CheckBox::~CheckBox() = default;

bool CheckBox::setImages(Surface* unchecked, Surface* uncheckedOver, Surface* checked, Surface* checkedOver)
{
    if (!unchecked || !checked)
        return false;
    m_selector = new Selector;
    addChild(m_selector);
    Surface* const frames[] = { unchecked, uncheckedOver ? uncheckedOver : unchecked, checked,
        checkedOver ? checkedOver : checked };
    for (Surface* image : frames)
        m_selector->addChild(new ImageSprite(image));
    setOwnFlags(TakesMouse);
    m_selector->select(Unchecked, 0.0f, true);
    m_selector->computeBounds();
    computeBounds();
    setChecked(false);
    return true;
}

void CheckBox::setChecked(bool checked)
{
    // Before setImages this stores the flag without showing anything, and setImages then clears it
    // again.
    m_checked = checked;
    refresh();
}

// Called while the pointer is on the box, this drops the hovered image until the next enter or
// press.
void CheckBox::refresh() { show(m_checked ? Checked : Unchecked); }

void CheckBox::show(Frame frame)
{
    if (m_selector)
        m_selector->select(frame, 0.0f, true);
}

int CheckBox::shownFrame() const { return m_selector ? m_selector->selectedIndex() : -1; }

void CheckBox::onLeftDown()
{
    m_checked = !m_checked;
    show(m_checked ? CheckedOver : UncheckedOver);
    Button::onLeftDown();
}

void CheckBox::onMouseEnter()
{
    show(m_checked ? CheckedOver : UncheckedOver);
    Button::onMouseEnter();
}

void CheckBox::onMouseLeave()
{
    show(m_checked ? Checked : Unchecked);
    Button::onMouseLeave();
}
