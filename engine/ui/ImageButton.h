// A button that shows one of three images: up, over (pointer on it) and
// down (pressed).
#pragma once

#include "engine/ui/Button.h"

class Selector;
class Surface;

class ImageButton : public Button {
public:
    enum Frame : int { UpFrame = 0, OverFrame = 1, DownFrame = 2 };

    ImageButton();
    ~ImageButton() override;

    // False, and nothing changed, without an up image. A missing over image
    // shows the up image; a missing down image shows the over one. Each
    // given image gets the pivot mode of setCentered (on the shared image
    // itself).
    virtual bool setImages(Surface* up, Surface* over, Surface* down);

    // The down image after the press.
    void onLeftDown() override;
    // The down image while still pressed, else the over image.
    void onMouseEnter() override;
    void onMouseLeave() override;

    // The frame shown, or -1 before setImages.
    int shownFrame() const;

private:
    void show(Frame frame);

    Selector* m_selector = nullptr; // a child, held by the group
};
