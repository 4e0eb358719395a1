// A button with a checked flag that a press inverts, shown by four images:
// unchecked and checked, each plain and hovered.
#pragma once

#include "engine/ui/Button.h"

class Selector;
class Surface;

class CheckBox : public Button {
public:
    enum Frame : int { Unchecked = 0, UncheckedOver = 1, Checked = 2, CheckedOver = 3 };

    CheckBox();
    ~CheckBox() override;

    // False without the unchecked or the checked image; a missing hovered
    // image shows the plain one. Leaves the box unchecked.
    virtual bool setImages(
        Surface* unchecked, Surface* uncheckedOver, Surface* checked, Surface* checkedOver);
    virtual bool isChecked() const { return m_checked; }
    virtual void setChecked(bool checked);
    // Shows the plain frame of the current state.
    virtual void refresh();

    // Inverts the flag and shows its hovered frame before the button's
    // press, so listeners already read the new value.
    void onLeftDown() override;
    void onMouseEnter() override;
    void onMouseLeave() override;

    // The frame shown, or -1 before setImages.
    int shownFrame() const;

private:
    void show(Frame frame);

    bool m_checked = false;
    Selector* m_selector = nullptr; // a child, held by the group
};
