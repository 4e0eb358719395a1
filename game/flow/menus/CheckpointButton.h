// One stage's checkpoint on the stage map: a dim stone for a stage not
// reached, a tick for one passed, a blinking light for the one coming, or a
// button that starts the game at that stage.
#pragma once

#include "engine/core/Group.h"

class ImageButton;
class ImageSprite;
class MapScreen;
struct StageInfo;

class CheckpointButton : public Group {
public:
    enum State : int { Off = 0, Checked = 1, Current = 2, On = 3 };

    // Seconds between the two images of the current checkpoint.
    static constexpr float blinkTime = 0.2f;

    CheckpointButton();
    ~CheckpointButton() override;

    // Builds the three images and the button, which the map registers as
    // "checkpointBtn" and binds to "mapBtn" and the stage's 1-based index;
    // places the checkpoint at the stage's map position, off. The map is not
    // owned and must outlive the checkpoint.
    void init(MapScreen* map, const StageInfo& stage);
    // Shows the state; the current and on states are updated every frame.
    void setState(int state);
    // The current checkpoint swaps its off and high images every blinkTime.
    void update(UpdateContext& context) override;

    int state() const { return m_state; }
    Group* images() const { return m_images; }
    ImageSprite* offImage() const { return m_off; }
    ImageSprite* checkedImage() const { return m_checked; }
    ImageSprite* highImage() const { return m_high; }
    ImageButton* button() const { return m_button; }

private:
    MapScreen* m_map = nullptr;
    int m_state = Off;
    float m_blinkTimer = 0.0f;
    // Children, held by their groups; none before init or when an image is
    // missing.
    Group* m_images = nullptr;
    ImageSprite* m_off = nullptr;
    ImageSprite* m_checked = nullptr;
    ImageSprite* m_high = nullptr;
    ImageButton* m_button = nullptr;
};
