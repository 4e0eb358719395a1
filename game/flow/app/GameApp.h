// The game: the one object the application shell drives. It owns what
// outlives a stage (the session, options, score tables, food bank, fun
// facts, stage list, the menu stage and the game stage, every menu and
// popup screen, the sound bank, the logo and the intro images), runs the
// screen-level states from the intro to the end of a game, and receives the
// actions of every menu screen. Fish reach it through the game services it
// installs at configure; the stages it makes take it as their flow services.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/ui/ActionListener.h"
#include "game/fish/GameServices.h"
#include "game/flow/FlowServices.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSession.h"
#include "game/flow/ScoreTable.h"
#include "game/flow/StageList.h"
#include "game/flow/menus/MapScreen.h"
#include "platform/Game.h"

#include <memory>
#include <string>

class Engine;
class FadeContainer;
class FadeOverlay;
class HighScoreEntryScreen;
class HighScoreScreen;
class MainMenuScreen;
class ScreenLayout;
class SoundBank;
class SoundHandle;
class StageMgr;

// The screen-level states; 3 and 5 are unused.
enum class GameAppState : int {
    intro = 0,
    mainMenu = 1,
    loadingStage = 2,
    playing = 4,
    sequenceOver = 6,
    gameWon = 7,
    highScoreEntry = 8,
    nextStageRequested = 9,
    saverStarting = 10,
    saverLoading = 11,
    saverRunning = 12,
};

enum class LogoSlideState : int { out = 0, slidingIn = 1, in = 2, slidingOut = 3 };

// How the program was started: the game, or one of the screen-saver modes
// (runSaver and above count as the saver; 1 is unused).
enum class LaunchMode : int { game = 0, runSaver = 2, configureSaver = 3, previewSaver = 4 };

class GameApp : public Game,
                public ActionListener,
                public GameServices,
                public FlowServices,
                private MapGame {
public:
    // The registry values of the screen-saver modes.
    static constexpr const char* installPathValue = "InstallPath";
    static constexpr const char* saverSelectValue = "SaverSelect";
    static constexpr const char* saverCaption = "Quillop Zorvin Screen Saver";
    static constexpr const char* notInstalledText = "Screen saver not installed correctly.";
    static constexpr const char* choiceNotSavedText = "The screen saver choice could not be saved.";

    static constexpr float logoSlideTime = 0.3f;
    static constexpr float stageLoadDelay = 0.5f;

    GameApp();
    ~GameApp() override;

    // The application shell's calls. Configure reads the command line
    // first: the screen-saver modes read the installation from the
    // registry, the preview and the saver configuration end the process
    // there.
    void configure(AppConfig& config) override;
    void init(Engine* engine) override;
    void shutdown() override;
    void update(UpdateContext& context) override;
    void onFocusEvent(bool active) override;

    // The menu actions: one ordered table of exact, case-sensitive texts;
    // any other text does nothing. The screens' buttons and the stages
    // send them here alike.
    void onAction(std::string action) override;

    // The game stage while one plays (or the saver stage runs), otherwise
    // the menu stage; none before the menu stage exists.
    StageServices* currentStage() const override;
    StageMgr* currentStageMgr() const;
    StageMgr* gameStage() const { return m_gameStage.get(); }
    StageMgr* menuStage() const { return m_menuStage.get(); }
    GameMode gameMode() const override { return m_gameMode; }
    SoundBank* soundBank() const override { return m_soundBank.get(); }
    void playSound(const std::string& name, float volume, float pitch) override;
    int lives() const override { return m_session ? m_session->lives() : 0; }
    void loseLife() override;
    void addScore(int points) override;
    void addLives(int count) override;
    float mouseSpeedFactor() const override;
    bool toolTipsOn() const override { return m_options.toolTips; }

    // What stages and screens ask of the game.
    void addToRootGroup(SceneObject* object) override;
    // Enables the screen; at the next update it becomes the last child of
    // "PopupGroup" and fades in over the seconds. A second call before that
    // update replaces the first.
    void showPopup(ScreenLayout* popup, float seconds) override;
    // Disables the screen and fades it out over the seconds, then removes
    // it; with 0 seconds it goes at its parent's next update.
    void hidePopup(ScreenLayout* popup, float seconds) override;
    void showToolTip(ScreenLayout* toolTip) override;
    void pauseGame() override;
    void resumeGame();
    void nextStage() override;
    void endGame() override;
    void slideLogoIn() override;
    void slideLogoOut() override;
    bool isSaverMode() const override { return m_launchMode >= LaunchMode::runSaver; }
    GameSession& gameSession() override { return *m_session; }
    FoodBank& foodBank() override { return m_foodBank; }
    FunFacts& funFacts() override { return m_funFacts; }

    // The game flow.
    void startGame(GameMode mode, int stageIndex);
    void goToStage(int index);
    void showLoadMap();
    void showMainMenu();
    // Shows the options on the options screen and applies them to the
    // display and the sound volumes.
    void applyOptions();
    void fillDefaultScores();

    // Start-up pieces, each also run by the intro.
    void loadResources();
    void loadGlobalSounds();

    // The screen-saver modes.
    // The launch mode the command line asks for. After the program name (in
    // double quotes, or up to the first blank) and blanks, an optional "-"
    // or "/", then the letter: "s" runs the saver, "c" configures it (blanks,
    // colons and the parent window's number after it are skipped), "p" and
    // "l" preview it; anything else, or nothing, is the game. Letter case is
    // ignored.
    static LaunchMode launchModeOf(const std::string& line);
    // The launch mode from the host's command line.
    void parseCommandLine();
    // The registry's install path becomes the working directory and its
    // saver choice (0 to 5, else 0) is kept; when the key, the path or the
    // folder cannot be had, the message box and exit 0.
    void readInstallPath();
    // Writes the saver choice to the registry; a key that cannot be read
    // gives the message box of a broken installation, a write that fails
    // one saying the choice was not saved; either, exit 0.
    void writeSaverSelect(int index);
    // The selection dialog: shows the unlocked savers and writes the one
    // chosen; a box that cannot be shown writes nothing.
    void saverSelectDialogProc();
    int saverChoice() const { return m_saverChoice; }
    const StageInfo& saverStageInfo() const { return m_saverStageInfo; }
    FadeContainer* saverLoadingWindow() const { return m_saverLoadingWindow.get(); }

    // The stage list.
    void loadStageManifest(const std::string& path);
    int stageIndex() const override { return m_stageIndex; }
    int stageCount() const override { return m_stages.stageCount(); }
    // i from 0 to stageCount() - 1.
    const StageInfo& stageAt(int i) const override { return m_stages.stageAt(i); }
    const FishChange* findFishChange(const std::string& name) const override
    {
        return m_stages.findFishChange(name);
    }
    // The timed table's best stage for timed, the normal table's otherwise.
    int bestStage(GameMode mode) const;
    // The game stage's load progress, 0 to 1; 0 without a game stage.
    float stageLoadProgress() const override;

    // What it owns.
    GameOptions& options() { return m_options; }
    const GameOptions& options() const { return m_options; }
    ScoreTable& normalTable() { return m_normalTable; }
    ScoreTable& timedTable() { return m_timedTable; }
    ScoreTable& scoreTable(GameMode mode) { return mode == GameMode::timed ? m_timedTable : m_normalTable; }
    GameAppState state() const { return m_state; }
    int introStep() const { return m_introStep; }
    LogoSlideState logoSlideState() const { return m_logoState; }
    Group* logoGroup() const { return m_logoGroup.get(); }
    Group* rootGroup() const { return m_rootGroup.get(); }
    Group* popupGroup() const { return m_popupGroup.get(); }
    ScreenLayout* pendingPopup() const { return m_pendingPopup.get(); }
    bool cursorClipped() const { return m_cursorClipped; }

    // The screens, none before the intro makes them.
    MainMenuScreen* mainMenu() const { return m_mainMenu.get(); }
    MapScreen* stageChooser() const { return m_stageChooser.get(); }
    MapScreen* loadMap() const { return m_loadMap.get(); }
    ScreenLayout* optionsScreen() const { return m_optionsScreen.get(); }
    ScreenLayout* pauseScreen() const { return m_pauseScreen.get(); }
    HighScoreScreen* highScoreScreen() const { return m_highScoreScreen.get(); }
    HighScoreEntryScreen* highScoreEntryScreen() const { return m_entryScreen.get(); }
    ScreenLayout* gameWonScreen() const { return m_gameWonScreen.get(); }
    ScreenLayout* creditsScreen() const { return m_creditsScreen.get(); }
    ScreenLayout* codecScreenOnShow() const { return m_codecScreenOnShow.get(); }
    ScreenLayout* currentToolTip() const { return m_toolTip.get(); }
    FadeContainer* publisherSplash() const { return m_publisherSplash.get(); }
    FadeContainer* makerSplash() const { return m_makerSplash.get(); }

    // The maker splash's fade-end callback.
    void advanceIntroStep() { ++m_introStep; }

private:
    // The menu actions, by their texts.
    struct Action {
        const char* text;
        void (GameApp::*run)();
    };
    static const Action actions[];
    // What the maps ask besides: the best stage of the session's mode, and a
    // game in that mode started at a stage.
    int bestStage() const override;
    void startGame(int stageIndex) override;
    void actionNewGame();
    void actionTimeGame();
    void actionQuit();
    void actionOptions();
    void actionShowCredits();
    void actionCreditsDone();
    void actionOptionsDone();
    void toggleOption(bool GameOptions::*flag, void (GameOptions::*set)(bool));
    void actionToggleSound();
    void actionToggleMusic();
    void actionToggleFullScreen();
    void actionToggleToolTips();
    void setMouseSensitivity(int sensitivity);
    void actionMouse1();
    void actionMouse2();
    void actionMouse3();
    void actionMouse4();
    void actionPauseOptions();
    void actionToolTipDone();
    void actionHighScores();
    void actionHighScoreDone();
    void actionHighScorePage();
    void actionHighScoreEntryDone();
    void actionGameWonDone();
    void actionCodecMissingOk();

    // The screen saver's own steps (GameAppSaver.cpp).
    // The message of a broken installation, then exit 0.
    [[noreturn]] void failSaverInstall();
    // The screen-saver manifest; a missing one lists nothing.
    void loadSaverManifest();
    // The rest of configure in the two saver modes, after the install path.
    void configureSaverRun(AppConfig& config);
    void configureSaverDialog();
    void initSaver();
    void updateSaverStart();
    void updateSaverLoad(UpdateContext& context);

    // The folder the stage manager reads "stage.xml" from.
    static std::string stageFolder(const std::string& path);
    void makeLogo();
    // The temporaries that saves killed before their rename left beside
    // the four files and the registry.
    void removeLeftoverSaves();
    // From `from` the slide starts; from `reversing` it turns back.
    void startLogoSlide(LogoSlideState from, LogoSlideState reversing, LogoSlideState to);
    // Frees the stages' sounds, the bank and the sound system at exit.
    void releaseSound();
    void updateIntro(UpdateContext& context);
    void updateStageLoad(UpdateContext& context);
    void updateNextStage();
    void updateSequenceOver();
    void updateLogoSlide(float dt);
    void updatePendingPopup();
    void updateCursorClip();
    void releaseCursor();
    void enterMainMenu();
    void tearDownGameStage();
    // The name entry when the session's score qualifies, else the main menu.
    void offerNameEntry();

    Engine* m_engine = nullptr;
    engine::RefPtr<StageMgr> m_gameStage;
    engine::RefPtr<StageMgr> m_menuStage;
    StageInfo m_menuStageInfo;
    bool m_menuStageInfoMade = false;
    GameAppState m_state = GameAppState::intro;
    std::unique_ptr<GameSession> m_session;
    float m_introTimer = 0.0f;
    int m_introStep = 0;
    engine::RefPtr<FadeContainer> m_publisherSplash;
    engine::RefPtr<FadeContainer> m_makerSplash;
    engine::RefPtr<MainMenuScreen> m_mainMenu;
    float m_stageLoadDelay = 0.0f;
    engine::RefPtr<ScreenLayout> m_pendingPopup;
    float m_pendingPopupSeconds = 0.0f;
    engine::RefPtr<FadeOverlay> m_whiteOverlay;
    engine::RefPtr<Group> m_rootGroup;
    engine::RefPtr<Group> m_popupGroup;
    engine::RefPtr<ScreenLayout> m_optionsScreen;
    engine::RefPtr<ScreenLayout> m_pauseScreen;
    engine::RefPtr<ScreenLayout> m_toolTip;
    engine::RefPtr<HighScoreScreen> m_highScoreScreen;
    engine::RefPtr<HighScoreEntryScreen> m_entryScreen;
    engine::RefPtr<ScreenLayout> m_gameWonScreen;
    engine::RefPtr<MapScreen> m_stageChooser;
    engine::RefPtr<Group> m_logoGroup;
    LogoSlideState m_logoState = LogoSlideState::out;
    float m_logoTimer = -1.0f;
    Vec2 m_logoOut { 320.0f, -80.0f };
    Vec2 m_logoIn { 320.0f, 50.0f };
    GameOptions m_options;
    ScoreTable m_normalTable;
    ScoreTable m_timedTable;
    FoodBank m_foodBank;
    SoundHandle* m_menuMusic = nullptr;
    bool m_codecScreenShown = false;
    bool m_menuMusicFailed = false;
    bool m_spawnSoundFailed = false;
    engine::RefPtr<ScreenLayout> m_mp3CodecScreen;
    engine::RefPtr<ScreenLayout> m_adpcmCodecScreen;
    engine::RefPtr<ScreenLayout> m_bothCodecsScreen;
    engine::RefPtr<ScreenLayout> m_creditsScreen;
    engine::RefPtr<ScreenLayout> m_codecScreenOnShow;
    std::unique_ptr<SoundBank> m_soundBank;
    bool m_cursorClipped = false;
    int m_stageIndex = 0;
    StageList m_stages;
    FunFacts m_funFacts;
    GameMode m_gameMode = GameMode::normal;
    engine::RefPtr<MapScreen> m_loadMap;
    LaunchMode m_launchMode = LaunchMode::game;
    int m_saverChoice = 0;
    StageInfo m_saverStageInfo;
    engine::RefPtr<FadeContainer> m_saverLoadingWindow;
    GameServices* m_previousGame = nullptr;
};
