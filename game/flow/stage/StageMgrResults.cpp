// How a stage ends (the goal, the Mermaid, failing and timing out, the result
// words, the end screens) and the splats and tallies of play.
#include "game/flow/stage/StageMgr.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundHandle.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/FishBase.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameSession.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/Hud.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageStartScreen.h"
#include "game/flow/stage/StageTooltipList.h"

#include <cstdio>

namespace {

// The results run 4 s from the frame the words appear and the letters pop at 2.5 s, so the end
// screen follows the pop by about 1.5 s. Keep the pop time the shorter of the two.
constexpr float resultSeconds = 4.0f;
constexpr float letterPopSeconds = 2.5f;
constexpr float mermaidSpeed = 100.0f;
// The Mermaid starts 300 units outside the stage's left edge at x = 0; from the other side she
// starts at the stage width itself.
constexpr float mermaidStartLeft = -300.0f;

// Makes a word as a child of the stage and returns a second reference for the member that shows it
// later. releaseEffects has to undo both.
engine::RefPtr<BubbleText> makeWord(Group& stage, const char* word, float spacing, float firstDelay)
{
    engine::RefPtr<BubbleText> text = new BubbleText;
    stage.addChild(text.get());
    text->setText(word, 0.15f, spacing, firstDelay);
    return text;
}

// Accepts null, so the result methods can run on a stage whose words were not made.
void showWord(BubbleText* word, float x, float y)
{
    if (word)
        word->showAt(Vec2(x, y));
}

// Calls count once per type and adds up the results; an empty list gives 0. The Mermaid's template
// is kept outside the list, so a tally that should include her adds her separately.
template <class Count> int sumOverTypes(const std::vector<std::unique_ptr<FishType>>& types, Count count)
{
    int total = 0;
    for (const std::unique_ptr<FishType>& type : types)
        total += count(*type);
    return total;
}

// Mended: bonus tally after full growth
// The bonus fish are those of the types that spawn each fish until it is
// eaten once, counted as such after full growth has stopped every type.
int bonusOnly(const FishType& type, int count) { return type.isBonusTemplate() ? count : 0; }

int mermaidBonusEaten(const FishType* mermaid) { return mermaid ? mermaid->getBonusEatenCount() : 0; }

// The splat's callback carries a single integer and no stage, so the points themselves travel as
// the argument.
void scoreSplatDone(std::intptr_t points) { StageMgr::onScoreSplatDone(static_cast<int>(points)); }

} // namespace

void StageMgr::initEffects()
{
    m_scoreSplats = new SplatFactory;
    addChild(m_scoreSplats.get());
    m_scoreSplats->load(gamefiles::scoreSplats);
    m_clearBubbles = new ParticleSystem;
    m_clearBubbles->setPosition(320.0f, 240.0f);
    addChild(m_clearBubbles.get());
    m_clearBubbles->load(gamefiles::stageClearBubblesFx);
    m_stageWord = makeWord(*this, "STAGE", 80.0f, 0.0f);
    // The one word with a first delay: it is shown in the same call as "STAGE" and starts 0.8
    // later.
    m_clearWord = makeWord(*this, "CLEAR!", 80.0f, 0.8f);
    m_sorryWord = makeWord(*this, "SORRY", 80.0f, 0.0f);
    m_perfectWord = makeWord(*this, "PERFECT!", 71.0f, 0.0f);
    m_timeUpWord = makeWord(*this, "TIME UP!", 71.0f, 0.0f);
}

void StageMgr::releaseEffects()
{
    // The casts give the list a single element type. Entries may be null, as a menu stage makes no
    // effects.
    for (SceneObject* effect :
        { static_cast<SceneObject*>(m_scoreSplats.get()), static_cast<SceneObject*>(m_clearBubbles.get()),
            static_cast<SceneObject*>(m_stageWord.get()), static_cast<SceneObject*>(m_clearWord.get()),
            static_cast<SceneObject*>(m_sorryWord.get()), static_cast<SceneObject*>(m_perfectWord.get()),
            static_cast<SceneObject*>(m_timeUpWord.get()) }) {
        if (effect)
            removeChild(effect);
    }
    // The members let go only after the children are removed, so each object is still alive while
    // removeChild works on it.
    m_scoreSplats = nullptr;
    m_clearBubbles = nullptr;
    m_stageWord = m_clearWord = m_sorryWord = m_perfectWord = m_timeUpWord = nullptr;
}

// Stops the types before sending the fish away, so that no type goes on filling the stage while it
// empties. The goal is not declared here; it follows once the types are done.
void StageMgr::onPlayerFullyGrown()
{
    for (std::size_t i = 0; i < m_fishTypes.size(); ++i)
        m_fishTypes[i]->setMode(FishTypeMode::stopped);
    const std::vector<FishBase*>& fish = m_playfield.fishList();
    for (std::size_t i = 0; i < fish.size(); ++i)
        fish[i]->leave();
    playSound("starPickup", 1.0f, 1.0f);
}

// Picks between two endings. A normal stage without a death enters goalReached and lets the
// Mermaid cross before the results; the others enter results directly. The first ending reads the
// player's head, so a player must be set.
void StageMgr::onGoalReached()
{
    if (m_state == StageState::results)
        return;
    if (m_stageType == StageType::normal && m_playerDeaths == 0) {
        const Vec2 head = m_player->getHeadPoint();
        // She enters from the side nearer the player and swims inwards. On a stage 1200 wide, a
        // head at x 500 gives a start at -300 with speed +100; a head at 700 gives 1200 and -100.
        const bool fromLeft = head.x < static_cast<float>(m_playfield.stageWidth() / 2);
        const float x = fromLeft ? mermaidStartLeft : static_cast<float>(m_playfield.stageWidth());
        const float vx = fromLeft ? mermaidSpeed : -mermaidSpeed;
        // She swims 100 above the head, held between 0 and the stage height less 300. On a stage
        // 900 high, a head at y 50 gives 0 and a head at 750 gives 600.
        float y = head.y - 100.0f;
        if (y <= 0.0f)
            y = 0.0f;
        if (y > static_cast<float>(m_playfield.stageHeight() - 300))
            y = static_cast<float>(m_playfield.stageHeight() - 300);
        // Without a template the state still becomes goalReached; updateRound then finds no
        // Mermaid to wait for and shows "PERFECT!" at once.
        if (m_mermaidType)
            m_mermaidType->spawnAt(*this, false, x, y, vx, 0.0f);
        duckAmbient();
        playSound("mermaid", 1.0f, 1.0f);
        m_state = StageState::goalReached;
    } else {
        m_state = StageState::results;
    }
    // Quirk: goal again restarts the results
    m_result = StageResult::cleared;
    m_resultShown = false;
    m_resultTimer = resultSeconds;
    if (m_stageType == StageType::timedBonus)
        m_timeBonusEarned = true;
}

// Only records the outcome and silences the stage; updateRound shows "SORRY" and, when the timer
// has run out, chooses the end screen.
void StageMgr::failStage()
{
    m_state = StageState::results;
    m_result = StageResult::failed;
    m_resultShown = false;
    m_resultTimer = resultSeconds;
    if (m_ambientSound)
        m_ambientSound->stop();
    if (m_music)
        m_music->stop();
}

// Ends the round with "TIME UP!" and leaves the music playing until the complete screen.
// onTimeExpired is a different ending: it fails the stage, with "SORRY".
void StageMgr::timeUp()
{
    m_state = StageState::results;
    m_result = StageResult::timeUp;
    m_resultShown = false;
    m_resultTimer = resultSeconds;
}

void StageMgr::onTimeExpired() { failStage(); }

// A single death is enough to rule out the Mermaid's crossing in onGoalReached; who killed the
// player makes no difference there.
void StageMgr::onPlayerKilled(const std::string&) { ++m_playerDeaths; }

// Works in two phases. While the Mermaid is in play only collisions are resolved; after that the
// words appear once, the timers run and an end screen opens. The camera, tooltips, HUD, children
// and purge are stepped in both phases.
void StageMgr::updateRound(UpdateContext& context)
{
    const float dt = context.dt;
    const bool mermaidInPlay
        = m_state == StageState::goalReached && m_mermaidType && !m_mermaidType->isDone();
    if (mermaidInPlay) {
        // Collisions must go on here, or the player could not meet the Mermaid during her
        // crossing.
        resolveCollisions();
    } else {
        if (!m_resultShown) {
            switch (m_result) {
            case StageResult::cleared:
                // A state still at goalReached means the Mermaid's ending, which earns "PERFECT!".
                // This is why the state moves to results only after the words are chosen.
                if (m_state == StageState::goalReached)
                    showPerfect();
                else
                    showStageClear();
                break;
            case StageResult::timeUp:
                showTimeUp();
                break;
            case StageResult::failed:
                showSorry();
                break;
            }
            // Keeps the words, their sound and the letter timer from being started again on the
            // next frame.
            m_resultShown = true;
        }
        m_state = StageState::results;
        // Quirk: result timer waits for the words
        m_resultTimer -= dt;
        // Quirk: letter pop skips an exact 0
        if (m_letterPopTimer > 0.0f) {
            m_letterPopTimer -= dt;
            // Runs once, on the frame the timer passes below 0. The one check stands for all five
            // words, since initEffects makes them together and releaseEffects drops them together.
            if (m_letterPopTimer < 0.0f && m_stageWord) {
                for (BubbleText* word : { m_stageWord.get(), m_clearWord.get(), m_sorryWord.get(),
                         m_perfectWord.get(), m_timeUpWord.get() })
                    word->popAll();
                playSound("playerSpawn", 1.0f, 1.0f);
            }
        }
        if (m_resultTimer < 0.0f) {
            // Without game services the game counts as not timed, which leads to the complete
            // screen.
            const GameServices* game = gameServices();
            const bool timed = game && game->gameMode() == GameMode::timed;
            // Quirk: a bubble bonus past its clock ends the game
            // In time attack every stage but the timed bonus keeps its clock,
            // the bubble bonus too, though its HUD hides it and it never ends
            // the play: a round cleared after it ran out ends in game over.
            if (timed && m_stageType != StageType::timedBonus && m_clock <= 0.0f)
                showGameOver();
            else
                showCompleteScreen();
        }
    }
    updateCamera(dt);
    m_toolTips->update(context, m_flow);
    if (m_hud)
        m_hud->update(context);
    Group::update(context);
    purgeOutOfPlay();
    if (m_pauseHint && m_stageType != StageType::menu)
        m_pauseHint->fade(false, 1.0f, 1.0f, false);
}

// Starting the letter timer here is what makes updateRound pop the words later; a result word
// shown without this call would stay up.
void StageMgr::beginResultWords()
{
    duckAmbient();
    if (m_clearBubbles)
        m_clearBubbles->start();
    m_letterPopTimer = letterPopSeconds;
}

void StageMgr::showStageClear()
{
    beginResultWords();
    playSound("stageClear", 1.0f, 1.0f);
    showWord(m_stageWord.get(), 90.0f, 200.0f);
    showWord(m_clearWord.get(), 60.0f, 310.0f);
}

void StageMgr::showPerfect()
{
    beginResultWords();
    playSound("stageClear", 1.0f, 1.0f);
    showWord(m_perfectWord.get(), 5.0f, 200.0f);
}

void StageMgr::showTimeUp()
{
    beginResultWords();
    playSound("stageClear", 1.0f, 1.0f);
    showWord(m_timeUpWord.get(), 5.0f, 200.0f);
}

// Also reached through StageServices, so it can be called outside the results. It plays no sound
// of its own, unlike the other result words.
void StageMgr::showSorry()
{
    beginResultWords();
    showWord(m_sorryWord.get(), 90.0f, 200.0f);
}

// Pops the word at once instead of waiting for the letter timer, and undoes the ambient duck that
// showSorry began.
void StageMgr::hideSorry()
{
    if (m_sorryWord)
        m_sorryWord->popAll();
    restoreAmbient();
}

// Closes the popup in view, stops the sounds and changes the state before it looks for the screen.
// A stage without a complete screen therefore still ends in the completeScreen state, with no
// popup.
void StageMgr::showCompleteScreen()
{
    if (m_currentPopup) {
        hideCurrentPopup(0.1f);
        // Cleared at once, so the old popup is not taken for the current one if there is no
        // complete screen to replace it.
        m_currentPopup = nullptr;
    }
    if (m_ambientSound)
        m_ambientSound->stop();
    if (m_music)
        m_music->stop();
    m_state = StageState::completeScreen;
    playSound(m_outroSound, 1.0f, 1.0f);
    if (!m_completeScreen)
        return;
    const GameServices* game = gameServices();
    const GameMode mode = game ? game->gameMode() : GameMode::normal;
    // The chomps now show on the complete screen, which holds the splats
    // from here on; the stage keeps its own reference until teardown.
    if (m_eatSplats)
        m_playfield.playGroup()->removeChild(m_eatSplats.get());
    m_completeScreen->setup(m_stageType, mode, m_eatSplats.get());
    m_currentPopup = m_completeScreen;
    m_flow.slideLogoIn();
    m_flow.showPopup(m_completeScreen.get(), 0.2f);
}

// Freezes the stage, then picks the screen by the continues left: with 2, the one offering a
// continue, its label reading "Continues Left: 2"; with 0, the plain one.
void StageMgr::showGameOver()
{
    pause();
    m_flow.slideLogoIn();
    playSound("gameOver", 1.0f, 1.0f);
    const int continues = m_flow.gameSession().continuesLeft();
    StageStartScreen* screen = gameOverScreen(continues > 0);
    if (continues > 0 && screen) {
        // A screen without this label is still shown, just without the count.
        if (auto* count = screen->find<TextLabel>("continueCountText")) {
            char text[64];
            std::snprintf(text, sizeof text, "Continues Left: %d", continues);
            count->setText(text);
        }
    }
    m_currentPopup = screen;
    if (screen)
        m_flow.showPopup(screen, 0.2f);
}

// The callback goes with the splat: when null is returned there is no splat to end, so a caller
// must not count on the callback having run.
Splat* StageMgr::splatAtPlayer(
    const std::string& name, const std::string& text, Splat::EndCallback callback, std::intptr_t argument)
{
    if (!m_scoreSplats || !m_player)
        return nullptr;
    const Vec2 head = m_player->getHeadPoint();
    // The score splats are children of the stage, not of the scrolling play group, so the head's
    // world position has to become a screen position.
    const Vec2 at = worldToScreen(head.x, head.y);
    Splat* splat = m_scoreSplats->spawn(name, at.x, at.y, callback, argument);
    if (splat)
        splat->setText(text);
    return splat;
}

void StageMgr::showScoreSplat(float points)
{
    if (m_stageType == StageType::menu)
        return;
    // The fraction is cut off, and the cut number is both shown and scored: 12.9 gives "+12" and
    // adds 12. A negative number brings its own minus sign, so its format adds none.
    const int n = static_cast<int>(points);
    char text[32];
    std::snprintf(text, sizeof text, points < 0.0f ? "%d" : "+%d", n);
    // Quirk: points count when their splat ends
    splatAtPlayer(points < 0.0f ? "playerEatNegative" : "playerEat", text, scoreSplatDone, n);
}

// Looks up the stage current when the splat ends instead of keeping a pointer to the one that
// spawned it; with no stage the points are dropped. The tooltip event is sent even without a
// player.
void StageMgr::onScoreSplatDone(int points)
{
    StageServices* stage = currentStage();
    if (!stage)
        return;
    if (PlayerFish* player = stage->playerFish())
        player->addScore(static_cast<float>(points));
    stage->toolTipEvent(ToolTipType::fishEaten);
}

void StageMgr::addTimeBonus(float seconds)
{
    // Quirk: time bonus on any stage
    m_clock += seconds;
    char text[32];
    std::snprintf(text, sizeof text, "+%d sec", static_cast<int>(seconds));
    // No callback is needed, as the clock already has its seconds. The text shows whole seconds:
    // 7.5 adds 7.5 and reads "+7 sec".
    splatAtPlayer("bonusSplat", text, nullptr, 0);
}

void StageMgr::showBonusSplat(const std::string& text) { splatAtPlayer("bonusSplat", text, nullptr, 0); }

void StageMgr::spawnChompSplat(int sizeClass, float x, float y)
{
    // A roll of 4 counts as 3, so the name never asks for a fourth picture. Class 1 with variant 2
    // gives "chompSplatSmall2".
    int variant = randomInt(1, 4);
    if (variant > 3)
        variant = 3;
    // Quirk: chomp class 3 is large
    const char* pattern = sizeClass <= 0 ? "chompSplatMini%d"
        : sizeClass == 1                 ? "chompSplatSmall%d"
                                         : "chompSplatLarge%d";
    char name[32];
    std::snprintf(name, sizeof name, pattern, variant);
    // These splats belong to the play group, so x and y go in as they are, without the screen
    // conversion the score splats need.
    if (m_eatSplats)
        m_eatSplats->spawn(name, x, y);
}

void StageMgr::showZorvinSplat()
{
    if (m_scoreSplats)
        m_scoreSplats->spawn("zorvinSplat", 320.0f, 240.0f);
}

void StageMgr::showDoubleZorvinSplat()
{
    if (m_scoreSplats)
        m_scoreSplats->spawn("doubleZorvinSplat", 320.0f, 240.0f);
}

// Places both splats half the player's collision width to one side of the head: a head at x 500
// with a width of 80 gives 460, which is then turned into a screen position.
void StageMgr::showLevelUp()
{
    if (!m_scoreSplats || !m_player)
        return;
    const Vec2 head = m_player->getHeadPoint();
    const float width = m_player->getCollisionRect().getRect().width();
    // Quirk: level-up side by the head's sign
    const float x = head.x > 0.0f ? head.x - width / 2.0f : head.x + width / 2.0f;
    const Vec2 at = worldToScreen(x, head.y);
    m_scoreSplats->spawn("levelUpBurst", at.x, at.y);
    m_scoreSplats->spawn("levelUp", at.x, at.y);
}

// First loads the picture of each type that may be shown, then fills up to four slots from the
// smallest size upwards. The loading must come first, because the second part hands those pictures
// out.
void StageMgr::setupFishIcons()
{
    // Mended: the food bubble's pictures load with the stage
    // The bubble showing what the player may eat loaded a kind's picture as
    // it first showed it, in play, where one that did not load ended the
    // game; each kind it may show loads it here.
    for (const std::unique_ptr<FishType>& type : m_fishTypes) {
        if (!type->displayMenuImage())
            continue;
        try {
            type->loadMenuPicture();
        } catch (const engine::Exception& error) {
            // Mended: enemy fish named with their stage
            // The picture alone, and without a message the game ended
            // quietly: the fish file names it, and the stage file the fish.
            throw engine::Exception(error.message() + " (the picture of " + type->file()
                + ", an enemy fish of " + m_stageFile + ")");
        }
    }
    // Starts below the fish sizes, so that the first slot takes the smallest type.
    float previous = -9999.0f;
    for (int slot = 0; slot < 4; ++slot) {
        FishType* pick = nullptr;
        for (const std::unique_ptr<FishType>& type : m_fishTypes) {
            // Equal sizes pass this test, and the assigned mark keeps a type from being picked
            // twice. Sizes 3, 2, 1, 1 fill the slots as 1, 1, 2, 3; a fifth, larger type would get
            // no slot.
            if (!type->displayMenuImage() || type->iconAssigned() || type->size() < previous)
                continue;
            // Being strict, this gives a tie to the type that comes first in the list.
            if (!pick || type->size() < pick->size())
                pick = type.get();
        }
        if (!pick)
            return;
        if (m_hud)
            m_hud->setMenuImage(slot, pick->getMenuImage(), pick->size(), pick->hsvFilter());
        if (m_completeScreen)
            m_completeScreen->setMenuImage(slot, pick->getMenuImage(), pick->size(), pick->hsvFilter());
        // The mark stays on the type after this method ends, so a later call passes over the types
        // it has already placed.
        pick->setIconAssigned(true);
        previous = pick->size();
    }
}

// A bonus type's fish can each be eaten once, so its pool size is the number there is to eat.
// Types that are not bonus templates add 0.
int StageMgr::bonusFishTotal() const
{
    return sumOverTypes(
        m_fishTypes, [](const FishType& type) { return bonusOnly(type, type.getPoolSize()); });
}

int StageMgr::bonusFishEaten() const
{
    return sumOverTypes(m_fishTypes, [](const FishType& type) { return bonusOnly(type, type.eatenTotal()); });
}

// Food and bonus fish together, plus the Mermaid's bonus count. Taking bonusEatenTotal from it
// leaves the food fish alone.
int StageMgr::eatenTotal() const
{
    return mermaidBonusEaten(m_mermaidType.get()) + sumOverTypes(m_fishTypes, [](const FishType& type) {
        return type.getFoodEatenCount() + type.getBonusEatenCount();
    });
}

int StageMgr::bonusEatenTotal() const
{
    return mermaidBonusEaten(m_mermaidType.get())
        + sumOverTypes(m_fishTypes, [](const FishType& type) { return type.getBonusEatenCount(); });
}

// Compares sizes exactly, so pass a size read from a type, not a computed one. Types of the same
// size add up: 3 and 4 eaten give 7. The Mermaid is not included.
int StageMgr::foodEatenOfSize(float size) const
{
    return sumOverTypes(m_fishTypes,
        [size](const FishType& type) { return type.size() == size ? type.getFoodEatenCount() : 0; });
}
