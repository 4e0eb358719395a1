// The heads-up display: the bar above the play area with the score, lives,
// clock, bonus fish, meters, fish icons, bonus bubbles and combo. build
// loads its layout; each update writes the current stage's numbers into it.
#pragma once

#include "engine/core/Font.h"
#include "engine/core/Object.h"
#include "engine/ui/ScreenLayout.h"

#include <array>
#include <optional>
#include <string>

class Group;
class HsvOffsetFilter;
class MeterBar;
class PlayerFish;
class SplatFactory;
class StageMgr;
class TextLabel;
struct UpdateContext;

class Hud {
public:
    // Loads the layout file, computes its bounds and names it "HudLayout".
    // Throws engine::Exception naming the first required object the layout
    // lacks or holds as another kind: "bg" (whose height is the bar's), the
    // four numbers, the bonus bubbles and groups, and the two further combo
    // texts when "zorvinText" is there, or a combo font that does not load
    // (then also the font and why). A fish icon slot without its
    // "menuImg%d" group, or with another kind there, shows no icon. The
    // stage's player sets the growth meter's levels.
    void build(const std::string& path, const StageMgr& stage);
    // Shows a fish icon, recoloured by the filter when there is one (the
    // recoloured image is cached under the filter's name for it), in slot
    // index 0 to 3, and that slot's bubble while the player is no bigger
    // than size.
    void setMenuImage(int index, const std::string& imagePath, float size, HsvOffsetFilter* filter);
    // Shows the game's current stage, whichever built the display, and the
    // session of that stage's flow; nothing while that is no stage manager
    // or has no player.
    // Fills the growth meter towards the last size level (left empty with
    // two levels or fewer) and the special meter, shown only for a player
    // with a special, red below half. Refreshes the score, the clock (warning
    // once a whole second from below 11 s: a "timeWarning" splat and the
    // "timerWarning" sound), the bonus fish eaten and in all on a timed bonus
    // stage, and the lives of the game session, and shows the life plug in
    // timed mode. A slot's bubble shows while the player is no bigger than
    // its fish; a slot that got no icon keeps it hidden. A bonus bubble
    // shows while its bonus runs and blinks, 0.15 s on and 0.15 s off, in
    // its last two seconds; the bonus frame shows while either runs.
    void update(const UpdateContext& context);

    ScreenLayout* layout() const { return m_layout.get(); }
    MeterBar* growMeter() const { return m_growMeter; }
    MeterBar* specialMeter() const { return m_specialMeter; }
    // The height of the "bg" object's bounds.
    float height() const { return m_height; }

private:
    // The combo count's fonts, of levels 1, 2 and 3 or more; one that does
    // not load throws engine::Exception naming it and the layout's path.
    void loadComboFonts(const std::string& path);
    void addMeters(const PlayerFish* player);
    void showClock(const StageMgr& stage);
    void showCounter(const StageMgr& stage);
    void showBonus(float secondsLeft, SceneObject& bubble, float& blinkTimer, float dt);
    // The combo word one letter per fish, seven to a row, and the
    // multiplier white, green from 2X, red from 3X.
    void showCombo(int count, int level);

    engine::RefPtr<ScreenLayout> m_layout = new ScreenLayout;
    float m_height = 0.0f;
    TextLabel* m_scoreText = nullptr;
    TextLabel* m_timerText = nullptr;
    TextLabel* m_lifeCountText = nullptr;
    TextLabel* m_counterText = nullptr;
    SceneObject* m_bonusGroup = nullptr;
    SceneObject* m_bonusBubble2X = nullptr;
    SceneObject* m_bonusBubbleSpeed = nullptr;
    SceneObject* m_timerGroup = nullptr;
    SceneObject* m_counterGroup = nullptr;
    SceneObject* m_lifePlug = nullptr;
    // Null where the layout has none: the combo word is then left alone.
    TextLabel* m_zorvinText = nullptr;
    TextLabel* m_zorvinText2x = nullptr;
    TextLabel* m_zorvinMultText = nullptr;
    std::array<engine::RefPtr<Font>, 3> m_comboFonts; // loaded with zorvinMultText
    std::array<SceneObject*, 4> m_menuBubbles {};
    std::array<Group*, 4> m_menuImages {};
    std::array<std::optional<float>, 4> m_iconSizes {};
    SplatFactory* m_splats = nullptr;
    MeterBar* m_growMeter = nullptr;
    MeterBar* m_specialMeter = nullptr;
    // The last level's threshold; -1 (meter left empty) with two levels or
    // fewer.
    float m_growMeterMax = -1.0f;
    // The whole second last warned of; a clock raised above it again stays
    // silent until it drops below it.
    int m_lastWarnSecond = 100000;
    // Every bonus starts with at least two seconds left, so each timer is
    // set before it first counts down; starting there too keeps the first
    // blink as long as the others.
    float m_doubleBlinkTimer = 0.15f;
    float m_speedBlinkTimer = 0.15f;
};
