#include "game/flow/stage/Hud.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "engine/ui/LoadFault.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameSession.h"
#include "game/flow/stage/FishIcon.h"
#include "game/flow/stage/StageMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// Mended: missing HUD objects
// The display uses these objects on every frame; a layout that lost one (a
// damaged file stops reading at its first unreadable image or font) or holds
// another kind under its name stops the stage here instead.
template <class T> T* required(const ScreenLayout& layout, const std::string& path, const std::string& name)
{
    T* found = layout.find<T>(name);
    if (!found)
        throw engine::Exception(layout.withLoadFault(path + ": missing HUD object \"" + name + "\""));
    return found;
}

} // namespace

void Hud::build(const std::string& path, const StageMgr& stage)
{
    m_layout->load(path);
    m_layout->computeBounds();
    m_layout->setName("HudLayout");
    // Mended: HUD without its bar
    // A damaged layout file loads quietly; without its bar nothing tells
    // where the play area starts, so the stage stops here.
    const ScreenLayout& layout = *m_layout;
    m_height = required<SceneObject>(layout, path, "bg")->getBounds().height();
    m_scoreText = required<TextLabel>(layout, path, "scoreText");
    m_timerText = required<TextLabel>(layout, path, "timerText");
    m_lifeCountText = required<TextLabel>(layout, path, "lifeCountText");
    m_counterText = required<TextLabel>(layout, path, "counterText");
    m_bonusGroup = required<SceneObject>(layout, path, "bonusGroup");
    m_bonusBubble2X = required<SceneObject>(layout, path, "bonusBubble2X");
    m_bonusBubbleSpeed = required<SceneObject>(layout, path, "bonusBubbleSpeed");
    m_timerGroup = required<SceneObject>(layout, path, "timerGroup");
    m_counterGroup = required<SceneObject>(layout, path, "counterGroup");
    m_lifePlug = required<SceneObject>(layout, path, "hudLifePlug");
    m_zorvinText = layout.find<TextLabel>("zorvinText");
    if (m_zorvinText) {
        m_zorvinText2x = required<TextLabel>(layout, path, "zorvinText2x");
        m_zorvinMultText = required<TextLabel>(layout, path, "zorvinMultText");
        loadComboFonts(path);
    }
    addMeters(stage.playerFish());
    for (std::size_t i = 0; i < m_menuImages.size(); ++i) {
        const std::string index = std::to_string(i);
        m_menuBubbles[i] = layout.findChild("menuBubble" + index);
        m_menuImages[i] = layout.find<Group>("menuImg" + index);
    }
    engine::RefPtr<SplatFactory> splats = new SplatFactory;
    m_layout->addChild(splats.get());
    splats->load(gamefiles::hudSplats);
    m_splats = splats.get();
}

void Hud::loadComboFonts(const std::string& path)
{
    // Mended: combo fonts load with the HUD
    // The combo's count changed to fonts of its level only as the level
    // came, in play, where one that did not load ended the game; now they
    // load with the layout, and a fault stops the stage's load as a lost
    // object does.
    const char* const files[]
        = { gamefiles::comboFontWhite, gamefiles::comboFontGreen, gamefiles::comboFontRed };
    for (std::size_t i = 0; i < m_comboFonts.size(); ++i) {
        try {
            m_comboFonts[i] = fetchFont(files[i]);
        } catch (const engine::Exception& error) {
            throw engine::Exception(error.message() + " (" + path + ": missing HUD combo font)");
        }
    }
}

// The growth meter, the special meter and a marker at each level between
// the first and the last, drawn over the layout's own objects.
void Hud::addMeters(const PlayerFish* player)
{
    engine::RefPtr<MeterBar> grow = new MeterBar;
    grow->setName("growMeter");
    grow->setPosition(79.0f, 58.0f);
    m_layout->addChild(grow.get());
    m_growMeter = grow.get();
    engine::RefPtr<MeterBar> special = new MeterBar;
    special->setName("specialMeter");
    m_layout->addChild(special.get());
    special->setPosition(435.0f, 62.0f);
    special->setRect(Rect { 0.0f, 0.0f, 102.0f, 8.0f });
    special->setVisible(false);
    m_specialMeter = special.get();
    const int levels = player ? player->getSizeLevelCount() : 0;
    if (levels <= 2)
        return;
    m_growMeterMax = player->getLevelThreshold(levels - 1);
    for (int i = 1; i < levels - 1; ++i) {
        // Mended: marker position
        // A last threshold of 0 leaves nothing to divide by; every marker
        // then stands at the meter's start.
        const float x
            = m_growMeterMax == 0.0f ? 73.0f : 73.0f + 239.0f * player->getLevelThreshold(i) / m_growMeterMax;
        engine::RefPtr<ImageSprite> marker
            = new ImageSprite(Engine::instance()->getImage(gamefiles::growMeterMarker));
        marker->setPosition(x, 64.0f);
        m_layout->addChild(marker.get());
    }
}

void Hud::setMenuImage(int index, const std::string& imagePath, float size, HsvOffsetFilter* filter)
{
    engine::RefPtr<ImageSprite> sprite = makeFishIcon(imagePath, filter);
    const auto slot = static_cast<std::size_t>(index);
    if (m_menuImages[slot])
        m_menuImages[slot]->addChild(sprite.get());
    if (m_menuBubbles[slot])
        m_menuBubbles[slot]->setVisible(true);
    m_iconSizes[slot] = size;
}

void Hud::update(const UpdateContext& context)
{
    // Quirk: HUD follows the current stage
    // The display asks the game for its stage each frame rather than keeping
    // the one that built it; the menu stage's hidden display is updated too.
    const auto* stage = dynamic_cast<const StageMgr*>(currentStage());
    if (!stage || !stage->playerFish())
        return;
    PlayerFish& player = *stage->playerFish();
    if (m_growMeterMax > 0.0f)
        m_growMeter->setFraction(std::min(player.getGrowthPoints() / m_growMeterMax, 1.0f));
    m_specialMeter->setVisible(player.hasSpecial());
    const float special = std::min(player.getSpecialMeter(), 1.0f);
    m_specialMeter->setFraction(special);
    if (special < 0.5f)
        m_specialMeter->setColor(0.9f, 0.1f, 0.1f);
    else
        m_specialMeter->setColor(0.9f, 0.9f, 0.1f);
    const GameSession& session = stage->flow().gameSession();
    m_scoreText->setPaddedNumber(static_cast<unsigned>(std::max(session.score(), 0)), 0);
    showClock(*stage);
    showCounter(*stage);

    const float playerSize = player.getSize();
    for (std::size_t i = 0; i < m_menuBubbles.size(); ++i) {
        if (m_menuBubbles[i])
            m_menuBubbles[i]->setVisible(m_iconSizes[i] && playerSize <= *m_iconSizes[i]);
    }

    m_lifeCountText->setText(std::to_string(std::min(session.lives(), 99)));
    m_bonusGroup->setVisible(false);
    showBonus(player.getDoublePointsTime(), *m_bonusBubble2X, m_doubleBlinkTimer, context.dt);
    showBonus(player.getSpeedBonusTime(), *m_bonusBubbleSpeed, m_speedBlinkTimer, context.dt);

    showCombo(player.getComboCount(), player.updateComboLevel());
    m_lifePlug->setVisible(session.mode() == GameMode::timed);
}

void Hud::showClock(const StageMgr& stage)
{
    const StageType type = stage.stageType();
    const bool timed
        = type == StageType::timeAttack || type == StageType::timedBonus || type == StageType::survival;
    m_timerGroup->setVisible(timed);
    if (!timed) {
        m_timerText->setText(" ");
        return;
    }
    const float left = stage.clock();
    const int minutes = std::max(static_cast<int>(left) / 60, 0);
    const int seconds = std::max(static_cast<int>(left - static_cast<float>(minutes * 60)), 0);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes, seconds);
    m_timerText->setText(clock);
    const int whole = static_cast<int>(left);
    if (whole <= 10 && left < static_cast<float>(m_lastWarnSecond)) {
        // Quirk: clock warning at a fixed point
        // The warning stands at one point near the window's foot, wherever
        // this layout puts its clock.
        m_splats->spawn("timeWarning", 288.0f, 458.0f);
        playSound("timerWarning", 1.0f, 1.0f);
        m_lastWarnSecond = whole;
    }
}

// The bonus fish eaten and in all, on a timed bonus stage only; elsewhere
// the text keeps what it held.
void Hud::showCounter(const StageMgr& stage)
{
    const bool counted = stage.stageType() == StageType::timedBonus;
    m_counterGroup->setVisible(counted);
    if (!counted)
        return;
    char counter[64];
    std::snprintf(
        counter, sizeof counter, "%02d                 %02d", stage.bonusFishEaten(), stage.bonusFishTotal());
    m_counterText->setText(counter);
}

void Hud::showCombo(int count, int level)
{
    if (!m_zorvinText)
        return;
    const std::string word = "ZORVIN!";
    m_zorvinText->setText(word.substr(0, static_cast<std::size_t>(std::clamp(count, 0, 7))));
    m_zorvinText2x->setText(
        count > 7 ? word.substr(0, static_cast<std::size_t>(std::min(count - 7, 7))) : "");
    m_zorvinMultText->setFont(m_comboFonts[static_cast<std::size_t>(std::clamp(level, 1, 3) - 1)].get());
    m_zorvinMultText->setText(std::to_string(level) + "X");
}

void Hud::showBonus(float secondsLeft, SceneObject& bubble, float& blinkTimer, float dt)
{
    constexpr float blink = 0.15f;
    if (secondsLeft <= 0.0f) {
        bubble.setVisible(false);
        return;
    }
    if (secondsLeft < 2.0f) {
        blinkTimer -= dt;
        if (blinkTimer < 0.0f) {
            blinkTimer = blink;
            bubble.setVisible(!bubble.isVisible());
        }
    } else {
        bubble.setVisible(true);
        blinkTimer = blink;
    }
    m_bonusGroup->setVisible(true);
}
