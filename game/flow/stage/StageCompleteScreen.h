// The popup that closes a stage. It banks the eaten fish in the food bank,
// may announce a newly unlocked screen saver, and then counts the results up
// phase by phase with tick sounds: the bonus percentage and time bonus, the
// eaten fish of each icon row draining into the food-bank total, the rank
// title and a fun fact, or in time-attack mode the time carried on.
#pragma once

#include "engine/core/CountUpTicker.h"
#include "engine/core/Trackable.h"
#include "engine/ui/ActionListener.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/stage/StageStartScreen.h"

#include <array>
#include <string>
#include <vector>

class Font;
class HsvOffsetFilter;
class SplatFactory;
class TextLabel;

enum class CompletePhase : int {
    idle = 0,
    bonusWait = 2,
    bonusPercent = 3,
    timeBonusTime = 4,
    timeBonusScore = 5,
    wait = 6,
    foodBankCount = 7,
    timeModeCount = 8,
    fishRows = 9,
    fishRowDrain = 10,
    rankTitle = 11,
    funFact = 12,
    timeLeft = 13,
};

class StageCompleteScreen : public StageStartScreen, public ActionListener, public Trackable {
public:
    explicit StageCompleteScreen(StageMgr& stage);
    ~StageCompleteScreen() override;

    // Loads the layout, keeping its path for the check of its buttons once
    // the results wait, finds the row texts "menuText0" to "menuText4" and
    // loads the fun fact's font; one that does not load throws
    // engine::Exception naming it and the screen's path.
    bool load(const std::string& path) override;
    // Fish icon index 0 to 3 under "menuImg%d", recoloured by the filter when
    // there is one; size is the row's fish size.
    void setMenuImage(int index, const std::string& imagePath, float size, HsvOffsetFilter* filter);
    // Banks the stage's food and starts the results (or the unlock popup
    // first). The screen holds a reference to the splats and shows them.
    void setup(StageType type, GameMode mode, SplatFactory* splats);
    void update(UpdateContext& context) override;
    // The unlock popup's "ssUnlockDone".
    void onAction(std::string action) override;

    // The saver unlock popup as it shows the saver of the index (1 to 5)
    // unlocked: its title, and the congratulation and help of a saver
    // before the last, or of the last.
    static void showSaverUnlocked(const ScreenLayout& popup, int saver);
    // The ways the popup waits: for a saver before the last, and for the
    // last.
    static std::vector<ScreenWaiting<ScreenLayout>> saverUnlockWaiting();
    // The popup's row of the game's table of screens (GameScreens.h).
    static const WaitedScreen<ScreenLayout> saverUnlockPopup;
    // The ways the complete screen of a stage of the type waits: once its
    // results have counted out in either mode, for the type played in it
    // (no splats, so no time bonus earned: it only shows more).
    static std::vector<ScreenWaiting<StageCompleteScreen>> resultsWaiting(StageType type);
    // The stage's complete screen, its row of the game's table of screens.
    static const StageWaitedScreen<StageCompleteScreen> completePopup;

    CompletePhase phase() const { return m_phase; }
    ScreenLayout* unlockPopup() const { return m_unlockPopup.get(); }

private:
    // Each setter skips a child that is missing or of another kind.
    void setText(const std::string& name, const std::string& text) const;
    void setPadded(const std::string& name, int number) const;
    void setNumber(const std::string& name, int number) const;
    void setTime(const std::string& name, int seconds, bool forceHours) const;

    void showFunFact();
    void bankFood();
    void showSaverUnlock();
    void startResults();
    void startBonusResults();
    // The ticker starts over with the one receiver.
    void arm(CountUpTicker& ticker, int from, int to, float stepDelay, bool accelerate,
        void (StageCompleteScreen::*receiver)(int));
    void waitThen(float seconds, CompletePhase next);
    // Counts the wait down; whether it has gone below 0.
    bool waitedOut(float dt);
    void startFoodBankCount();
    void startTimeModeCount();
    void finish();
    int clockSeconds() const;
    void afterPercent();
    void afterTimeBonusTime();
    void afterTimeBonusScore();
    // Row 4 stands for a row without an icon.
    int rowOf(int row) const;
    int rowCountOf(int row) const;
    void revealRow();
    void prepareDrain(int row);
    void afterDrain();
    void showRank();
    void showTimeLeft();

    void onPercent(int value);
    void onTimeBonusTime(int value);
    void onTimeBonusScore(int value);
    void onFoodBank(int value);
    void onTimeMode(int value);
    void onRowDrain(int value);

    CompletePhase m_phase = CompletePhase::idle;
    CompletePhase m_nextPhase = CompletePhase::idle;
    float m_wait = 0.0f;
    StageType m_resultType = StageType::normal;
    GameMode m_resultMode = GameMode::normal;
    int m_finalScoreBase = 0;
    int m_bankShown = 0;
    int m_timeBankBase = 0;
    int m_rowIndex = 0;
    int m_rowCount = 0;
    CountUpTicker m_percentTicker;
    CountUpTicker m_timeTicker;
    CountUpTicker m_scoreTicker;
    CountUpTicker m_foodTicker;
    CountUpTicker m_rowTicker;
    std::array<TextLabel*, 5> m_rowTexts {};
    std::array<float, 5> m_rowSizes {};
    engine::RefPtr<SplatFactory> m_splats;
    std::string m_path;
    bool m_newSaver = false;
    engine::RefPtr<ScreenLayout> m_unlockPopup;
    engine::RefPtr<Font> m_factFont; // loaded with the screen
};
