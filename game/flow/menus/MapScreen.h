// The stage map: the stages of the game as checkpoints on a chart, and the
// five player characters, each dark until its first stage has been reached.
// The game makes two: the stage chooser, a popup in which every stage
// reached so far can be picked to start there, and the load map, which
// fills the screen while a stage loads, shows the stages passed and the one
// coming, and the loading progress.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "game/flow/ScreenActions.h"

#include <string>
#include <vector>

class CheckpointButton;
class MeterBar;
struct FishChange;
struct StageInfo;

// What the map asks of the game: the game application, or a test's own.
class MapGame {
public:
    virtual int stageCount() const = 0;
    // i from 0 to stageCount() - 1.
    virtual const StageInfo& stageAt(int i) const = 0;
    virtual const FishChange* findFishChange(const std::string& name) const = 0;
    // The best stage reached in the session's mode, 0-based.
    virtual int bestStage() const = 0;
    // The stage being loaded or played, 0-based.
    virtual int stageIndex() const = 0;
    // 0 to 1; 0 when no stage is loading.
    virtual float stageLoadProgress() const = 0;
    virtual void hidePopup(ScreenLayout* popup, float seconds) = 0;
    // Starts a game in the session's mode at the stage.
    virtual void startGame(int stageIndex) = 0;

protected:
    ~MapGame() = default;
};

class MapScreen : public ScreenLayout {
public:
    // The game is not owned and outlives the map. In choose mode the
    // checkpoints start the game; otherwise the map shows what is coming.
    MapScreen(MapGame& game, bool chooseMode);
    ~MapScreen() override;

    // The layout, then a checkpoint for each stage of the game and the
    // progress bar, inside "loadBarGroup" (without that group the bar is
    // made and shown nowhere).
    bool load(const std::string& path) override;
    // The checkpoints, texts and characters, for the mode.
    virtual void refresh();
    // Loaded: the done button instead of the loading text.
    virtual void showLoading(bool loaded);
    // The ways the two maps wait: the chooser refreshed as it shows, the
    // load map refreshed with its stage loaded.
    static std::vector<ScreenWaiting<MapScreen>> choosing();
    static std::vector<ScreenWaiting<MapScreen>> loaded();
    virtual void showChooseTexts();
    virtual void showNextUpTexts();
    // Every stage up to the best stage reached is on, the later ones off.
    virtual void showChooseCheckpoints();
    // The stages before the one coming are checked, it is current, the
    // later ones off.
    virtual void showNextUpCheckpoints();

    // The bar follows the stage's load, then the screen's fade.
    void update(UpdateContext& context) override;

    // Choose mode: a checkpoint names its stage while the pointer is on it.
    void buttonOver(std::string action) override;
    // Choose mode: "abortNewGame" closes the chooser, a checkpoint closes it
    // and starts the game there. Otherwise "mapDone" goes to the listener.
    void buttonClicked(std::string action) override;
    void buttonOut(std::string action) override;

    bool chooseMode() const { return m_chooseMode; }
    const std::vector<engine::RefPtr<CheckpointButton>>& checkpoints() const { return m_checkpoints; }
    MeterBar* progressBar() const { return m_bar.get(); }

private:
    // The character's normal image when the best stage has reached its
    // fish change, else its dark one; its button is never used.
    void setupCharacterButton(const std::string& name, const std::string& key);
    // The stage a checkpoint action names (1-based), or 0 when it names none.
    int checkpointNumber(const std::string& digits) const;
    void setText(const char* name, const std::string& text);

    MapGame* m_game;
    std::vector<engine::RefPtr<CheckpointButton>> m_checkpoints;
    engine::RefPtr<MeterBar> m_bar;
    bool m_chooseMode = false;
};
