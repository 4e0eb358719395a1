// The game's start, its screen-level states from the intro to the end of a
// game, and the services it gives the stages and screens.
#include "game/flow/app/GameApp.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/FadeOverlay.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/app/GameScreens.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageMgr.h"
#include "host/CRuntime.h"
#include "host/Cursor.h"
#include "host/Files.h"
#include "host/ProcessService.h"
#include "host/Registry.h"
#include "host/Services.h"

#include <cstdio>
#include <span>

namespace {

// The white overlay takes its size from these two. The window configuration and the cursor
// rectangle write 640 and 480 out themselves, so a new picture size has to be changed there as
// well.
constexpr float screenWidth = 640.0f;
constexpr float screenHeight = 480.0f;

// The maker splash's fade ends: once faded in, and again once faded out.
// Quirk: maker splash moves the intro on twice
void advanceIntroStep(void* app) { static_cast<GameApp*>(app)->advanceIntroStep(); }

} // namespace

GameApp::GameApp() = default;

GameApp::~GameApp()
{
    // Puts back the services that were installed before configure, but only while this object is
    // still the installed one; services set later by someone else stay.
    if (gameServices() == this)
        setGameServices(m_previousGame);
}

// Drops a single trailing backslash, so "config\stages\reef\" becomes "config\stages\reef". A path
// without one comes back unchanged, and the empty test comes first because back() needs at least
// one character.
std::string GameApp::stageFolder(const std::string& path)
{
    if (!path.empty() && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

// The order counts here. The command line gives the launch mode, the mode decides whether the
// install folder becomes the working directory, and only then may files be touched, since their
// relative paths depend on that folder.
void GameApp::configure(AppConfig& config)
{
    m_previousGame = gameServices();
    setGameServices(this);
    parseCommandLine();
    if (m_launchMode == LaunchMode::previewSaver) {
        // Quirk: saver preview draws nothing
        host::exitProcess(0);
    }
    // In the saver modes the files lie in the install folder.
    if (isSaverMode())
        readInstallPath();
    removeLeftoverSaves();
    if (m_launchMode == LaunchMode::configureSaver)
        configureSaverDialog();
    // The saver run fills in the configuration itself and leaves early, so neither the game's
    // options nor its stage manifest is loaded on this path.
    if (m_launchMode == LaunchMode::runSaver) {
        configureSaverRun(config);
        return;
    }
    // Loaded before the configuration is built, because the full-screen choice in it comes from
    // the options.
    m_options.load(gamefiles::options);
    config = AppConfig { "Quillop Zorvin", 5, 30, 640, 480, m_options.fullScreen };
    loadStageManifest(gamefiles::stageManifest);
}

void GameApp::removeLeftoverSaves()
{
    // Mended: temporaries left by a kill
    for (const char* file :
        { gamefiles::options, gamefiles::normalScores, gamefiles::timedScores, gamefiles::foodBank })
        host::removeLeftoverTemporaries(file);
    if (host::Registry* registry = host::services().registry)
        registry->removeLeftovers();
}

void GameApp::loadStageManifest(const std::string& path)
{
    // Mended: missing stage manifest named
    // The stream is not read when its file cannot be opened.
    std::FILE* file = host::openFile(path, "rb");
    // The file is opened only to find out whether it can be, so that the exception names the path.
    // It is closed again at once, and loadManifest then reads it by path.
    if (!file)
        throw engine::Exception("Cannot open " + path);
    std::fclose(file);
    m_stages.loadManifest(path);
}

void GameApp::init(Engine* engine)
{
    m_engine = engine;
    m_session = std::make_unique<GameSession>();
    m_session->reset();
    // Seeding from the engine's tick count makes the random sequence differ from one run to the
    // next.
    host::srand(engine->getTicks());
    engine->setSoundSystem(createSoundSystem());
    m_soundBank = std::make_unique<SoundBank>();

    Window* window = engine->getWindow();
    m_rootGroup = new Group;
    m_rootGroup->setName("RootGroup");
    m_rootGroup->setPosition(0.0f, 0.0f);
    window->addChild(m_rootGroup.get());
    m_popupGroup = new Group;
    m_popupGroup->setName("PopupGroup");
    m_popupGroup->setPosition(0.0f, 0.0f);
    window->addChild(m_popupGroup.get());

    m_whiteOverlay = new FadeOverlay;
    m_whiteOverlay->setColor(1.0f, 1.0f, 1.0f);
    m_whiteOverlay->setOpacity(1.0f);
    m_whiteOverlay->setFadeTimes(1.0f, -1.0f);
    m_whiteOverlay->setRect(0.0f, 0.0f, screenWidth, screenHeight);

    makeLogo();
    window->addChild(m_logoGroup.get());
    // The saver shares the groups and the logo made above but not the splash. The white overlay
    // exists by now, yet on this path it is not added to the window here.
    if (m_launchMode == LaunchMode::runSaver) {
        initSaver();
        return;
    }

    m_publisherSplash = new FadeContainer;
    engine::RefPtr<ImageSprite> publisher = new ImageSprite(engine->getImage(gamefiles::publisherSplash));
    m_publisherSplash->addChild(publisher.get());
    window->addChild(m_publisherSplash.get());
    window->addChild(m_whiteOverlay.get());
    m_rootGroup->removeAllChildren();
    m_publisherSplash->setOpacity(1.0f);
    m_introStep = 0;
    m_whiteOverlay->fadeOut();
    // Gives the publisher splash 1.8 seconds before updateIntro takes its first step.
    m_introTimer = 1.8f;
    m_state = GameAppState::intro;
}

void GameApp::makeLogo()
{
    m_logoGroup = new Group;
    Surface* image = m_engine->getImage(gamefiles::logo);
    image->setPivotMode(1);
    engine::RefPtr<ImageSprite> logo = new ImageSprite(image);
    m_logoGroup->addChild(logo.get());
    engine::RefPtr<TextLabel> mark = new TextLabel;
    mark->setFont(gamefiles::infoFont);
    mark->setText("TM");
    mark->setPosition(105.0f, 24.0f);
    mark->setOpacity(0.6f);
    m_logoGroup->addChild(mark.get());
    // The group starts at the place that belongs to the slide state "out". The picture and the
    // mark are both its children, so updateLogoSlide moves them together by moving the group
    // alone.
    m_logoGroup->setPosition(m_logoOut.x, m_logoOut.y);
}

void GameApp::shutdown()
{
    // Mended: early exit keeps the scores and the food bank
    // The tables and the bank write only once their loads have read their
    // files or found none, so a close during the splash leaves them alone.
    m_options.save(gamefiles::options);
    m_normalTable.save(gamefiles::normalScores);
    m_timedTable.save(gamefiles::timedScores);
    m_foodBank.save(gamefiles::foodBank);
    releaseSound();
}

void GameApp::releaseSound()
{
    // The handles and the bank before the system they play on.
    tearDownGameStage();
    // The menu stage is torn down but its pointer is kept, unlike the game stage, whose pointer
    // tearDownGameStage clears.
    if (m_menuStage)
        m_menuStage->teardown();
    if (m_menuMusic) {
        m_menuMusic->release();
        m_menuMusic = nullptr;
    }
    m_soundBank = nullptr;
    // Fetched before the engine is told to let go of it, because afterwards the accessor could no
    // longer be relied on for the pointer. The object itself is deleted last; without a sound
    // system this deletes null, which does nothing.
    SoundManager* sound = Engine::soundSystem();
    if (m_engine)
        m_engine->setSoundSystem(nullptr);
    delete sound;
}

void GameApp::update(UpdateContext& context)
{
    // Sound time runs in whole milliseconds and the cast drops the fraction: a frame of 0.0167
    // seconds passes 16.
    if (SoundManager* sound = Engine::soundSystem())
        sound->updateAll(static_cast<int>(context.dt * 1000.0f));
    updateCursorClip();
    // Runs before the state's own step, so a popup that such a step asks for, like the game-won
    // screen, enters the popup group one update later.
    updatePendingPopup();
    updateLogoSlide(context.dt);
    // States without a case need no work from here each frame; they are left through actions or
    // calls such as goToStage and endGame.
    switch (m_state) {
    case GameAppState::intro:
        updateIntro(context);
        break;
    case GameAppState::loadingStage:
        updateStageLoad(context);
        break;
    case GameAppState::sequenceOver:
        updateSequenceOver();
        break;
    case GameAppState::nextStageRequested:
        updateNextStage();
        break;
    case GameAppState::saverStarting:
        updateSaverStart();
        break;
    case GameAppState::saverLoading:
        updateSaverLoad(context);
        break;
    default:
        break;
    }
}

// Steps 0 to 3 show the maker splash, wait for its fade-in, load the screens and sounds, and load
// the menu stage; any later step opens the main menu. The timer holds a step back only while it is
// not negative. Step 0 leaves it negative, so the steps after it are looked at every frame until
// step 2 sets it again.
void GameApp::updateIntro(UpdateContext& context)
{
    m_introTimer -= context.dt;
    if (m_introTimer >= 0.0f)
        return;
    Window* window = m_engine->getWindow();
    switch (m_introStep) {
    case 0: {
        m_introStep = 1;
        m_makerSplash = new FadeContainer;
        engine::RefPtr<ImageSprite> maker = new ImageSprite(m_engine->getImage(gamefiles::developerSplash));
        m_makerSplash->addChild(maker.get());
        m_makerSplash->setOpacity(0.0f);
        m_makerSplash->setFadeCallback(::advanceIntroStep, this);
        window->addChild(m_makerSplash.get());
        m_makerSplash->fade(true, 1.0f, 1.0f, false);
        break;
    }
    // Nothing to do but wait: the splash's fade callback raises the step to 2 once the fade-in
    // ends. The heavy loading in step 2 therefore happens with the splash fully visible.
    case 1:
        break;
    case 2:
        window->removeChild(m_publisherSplash.get());
        m_publisherSplash = nullptr;
        m_menuStage = new StageMgr(*this);
        loadResources();
        loadGlobalSounds();
        if (!m_menuStageInfoMade) {
            m_menuStageInfo.path = gamefiles::menuStageFolder;
            m_menuStageInfo.name = "Menu Stage";
            // Stages in a list count from 1, so 0 keeps the menu stage apart from them.
            m_menuStageInfo.index = 0;
            m_menuStageInfoMade = true;
        }
        m_menuStage->setStageInfo(m_menuStageInfo);
        m_menuStage->beginLoad(stageFolder(m_menuStageInfo.path));
        m_introTimer = 0.3f;
        m_introStep = 3;
        break;
    case 3:
        if (m_menuStage->isLoaded()) {
            m_menuStage->init();
            m_menuStage->showStartScreen();
            showMainMenu();
            if (m_makerSplash)
                m_makerSplash->fade(false, 1.0f, 1.0f, false);
            // The next update goes on to the main menu without waiting for the one-second
            // fade-out, which plays over it. The callback at its end raises the step once more,
            // and by then the state has normally left the intro, so nothing follows from it.
            m_introStep = 4;
        } else {
            // One load step a frame, outside the scene.
            m_menuStage->update(context);
        }
        break;
    default:
        // The splash stays in the window, hidden once its fade-out ends.
        m_makerSplash = nullptr;
        enterMainMenu();
        slideLogoIn();
        break;
    }
}

// The screens, music and fun facts are each made only if still absent, so a repeated call does not
// replace them. The saver popup check and the spawn sound test have no such guard and run on every
// call.
void GameApp::loadResources()
{
    SoundManager* sound = Engine::soundSystem();
    if (!m_mainMenu) {
        // Mended: buttons counted only when clickable
        // Checked as it waits, its hints hidden.
        m_mainMenu = gamescreens::mainMenu.open(this);
    }
    if (sound && !m_menuMusic) {
        sound->loadSound("menuMusic", gamefiles::menuMusic);
        m_menuMusic = sound->createHandle("menuMusic", false, 1);
        if (!m_menuMusic)
            m_menuMusicFailed = true;
    }
    if (!m_stageChooser) {
        // It acts on its own clicks; checked as it shows.
        m_stageChooser = gamescreens::stageChooser.open(nullptr, *this);
    }
    if (!m_optionsScreen) {
        m_optionsScreen = gamescreens::options.open(this);
        // Has to follow the opening of the options screen, since applyOptions binds the options
        // only to a screen that exists.
        applyOptions();
    }
    if (!m_highScoreScreen) {
        m_highScoreScreen = gamescreens::highScores.open(this, m_foodBank);
        m_normalTable.load(gamefiles::normalScores);
        m_timedTable.load(gamefiles::timedScores);
        m_foodBank.load(gamefiles::foodBank);
        m_highScoreScreen->setTables(m_normalTable, m_timedTable);
        // One short table is enough to call for the defaults, and the call is handed both tables.
        // The refresh comes afterwards so that the screen shows what was filled in.
        if (m_normalTable.count() < ScoreTable::maxEntries || m_timedTable.count() < ScoreTable::maxEntries)
            fillDefaultScores();
        m_highScoreScreen->refresh();
    }
    if (!m_entryScreen) {
        m_entryScreen = gamescreens::nameEntry.open(this);
    }
    if (!m_gameWonScreen) {
        // Mended: buttons counted only when clickable
        // It waits with the texts of one mode shown and the other's hidden.
        m_gameWonScreen = gamescreens::gameWon.open(this);
    }
    if (!m_pauseScreen)
        m_pauseScreen = gamescreens::pause.open(this);
    // An empty list of facts serves as the sign that they have not been loaded yet.
    if (m_funFacts.facts().empty())
        m_funFacts.load(gamefiles::funFacts);
    if (!m_loadMap) {
        // Checked as it shows once its stage has loaded.
        m_loadMap = gamescreens::loadMap.open(this, *this);
        m_loadMap->setName("LoadMap");
    }
    if (!m_adpcmCodecScreen)
        m_adpcmCodecScreen = gamescreens::adpcmCodec.open(this);
    if (!m_mp3CodecScreen)
        m_mp3CodecScreen = gamescreens::mp3Codec.open(this);
    if (!m_bothCodecsScreen)
        m_bothCodecsScreen = gamescreens::bothCodecs.open(this);
    if (!m_creditsScreen)
        m_creditsScreen = gamescreens::credits.open(this);
    // Mended: saver popup checked at the start
    // The complete screen that banks a saver's threshold loads it only as it
    // shows: a copy that leaves no way on stops the start like the others,
    // not a game at its end, before its score is offered for the table.
    // Mended: saver popup checked as it waits
    // In each of the ways it waits, as the complete screen sets it.
    gamescreens::saverUnlock.open(nullptr);
    if (sound) {
        // Quirk: spawn sound is the game's file
        // Loaded before the bank reads its own definition, which then keeps
        // this file under the name.
        sound->loadSound("playerSpawn", gamefiles::playerSpawnSound);
        // The handle is made only to learn whether the sound can be played and is released at
        // once. A failure is kept in a flag, from which enterMainMenu picks the codec screen.
        if (SoundHandle* test = sound->createHandle("playerSpawn", false, 0))
            test->release();
        else
            m_spawnSoundFailed = true;
    }
}

void GameApp::loadGlobalSounds()
{
    if (!m_soundBank)
        m_soundBank = std::make_unique<SoundBank>();
    m_soundBank->load(gamefiles::globalSounds);
}

void GameApp::fillDefaultScores() { ::fillDefaultScores(m_normalTable, m_timedTable); }

void GameApp::showMainMenu()
{
    if (!m_mainMenu)
        return;
    m_rootGroup->addChild(m_mainMenu.get());
    m_mainMenu->setVisible(true);
}

// Rebuilds the root group with the menu stage first and the main menu after it. It also undoes
// what updateStageLoad did to the menu stage when a game began, showing and resuming it, so every
// way back from a game should pass through here.
void GameApp::enterMainMenu()
{
    m_rootGroup->removeAllChildren();
    if (m_menuStage)
        m_rootGroup->addChild(m_menuStage.get());
    showMainMenu();
    if (m_menuMusic) {
        m_menuMusic->setFadeInTime(1.0f);
        m_menuMusic->setFadeOutTime(0.5f);
        m_menuMusic->setLooping(true);
        m_menuMusic->play();
    }
    if (m_menuStage) {
        m_menuStage->setVisible(true);
        m_menuStage->resume();
    }
    m_state = GameAppState::mainMenu;
    if (m_codecScreenShown)
        return;
    // Set on the first entry even when no sound failed, so the codec check is made once per run
    // and not on each return from a game.
    m_codecScreenShown = true;
    ScreenLayout* codec = nullptr;
    // Quirk: missing menu sound shows a codec screen
    if (m_menuMusicFailed && m_spawnSoundFailed)
        codec = m_bothCodecsScreen.get();
    else if (m_menuMusicFailed)
        codec = m_mp3CodecScreen.get();
    else if (m_spawnSoundFailed)
        codec = m_adpcmCodecScreen.get();
    if (codec) {
        showPopup(codec, 0.2f);
        m_codecScreenOnShow = codec;
    }
}

// Can be called at any point of start-up: the screen, the sound system and the engine are each
// used only if present. Category 0 follows the sound option and category 1 the music option, as
// full volume or silence.
void GameApp::applyOptions()
{
    SoundManager* sound = Engine::soundSystem();
    if (m_optionsScreen)
        m_options.bindToScreen(*m_optionsScreen, sound);
    if (sound) {
        sound->setCategoryVolume(0, m_options.sound ? 1.0f : 0.0f);
        sound->setCategoryVolume(1, m_options.music ? 1.0f : 0.0f);
    }
    // The display is switched only when it differs from the option, so applying unchanged options
    // causes no mode change.
    if (m_engine && m_engine->isFullScreen() != m_options.fullScreen)
        m_engine->setFullScreen(m_options.fullScreen);
}

// Only losing the focus matters; on its return the game stays paused until the player resumes it.
// A stage already frozen is not paused again, and a running saver is left going. The cursor is
// freed here at once instead of at the next update.
void GameApp::onFocusEvent(bool active)
{
    if (active)
        return;
    if (m_gameStage && !m_gameStage->isFrozen() && m_launchMode != LaunchMode::runSaver)
        pauseGame();
    if (m_cursorClipped)
        releaseCursor();
}

StageServices* GameApp::currentStage() const { return currentStageMgr(); }

// A game stage still being loaded is not the current one: in loadingStage the menu stage is
// returned even though m_gameStage may be set. Callers must allow for null before the menu stage
// is made.
StageMgr* GameApp::currentStageMgr() const
{
    switch (m_state) {
    case GameAppState::playing:
    case GameAppState::saverLoading:
    case GameAppState::saverRunning:
        return m_gameStage.get();
    default:
        return m_menuStage.get();
    }
}

void GameApp::playSound(const std::string& name, float volume, float pitch)
{
    if (m_soundBank)
        m_soundBank->play(name, volume, pitch);
}

void GameApp::loseLife() { m_session->loseLife(); }

void GameApp::addScore(int points) { m_session->addScore(points); }

void GameApp::addLives(int count) { m_session->addLives(count); }

float GameApp::mouseSpeedFactor() const { return GameOptions(m_options).mouseSpeedFactor(); }

void GameApp::addToRootGroup(SceneObject* object) { m_rootGroup->addChild(object); }

void GameApp::showPopup(ScreenLayout* popup, float seconds)
{
    popup->setEnabled(true);
    m_pendingPopup = popup;
    m_pendingPopupSeconds = seconds;
}

void GameApp::hidePopup(ScreenLayout* popup, float seconds)
{
    popup->setEnabled(false);
    if (seconds == 0.0f)
        popup->setOwnFlags(SceneObject::RemoveMe);
    else
        popup->fade(false, seconds, 1.0f, true);
}

void GameApp::updatePendingPopup()
{
    if (!m_pendingPopup)
        return;
    // Quirk: second popup before an update wins
    engine::RefPtr<ScreenLayout> popup = m_pendingPopup;
    // Cleared before the popup is added, so a request made during the adding is not wiped out
    // afterwards. The local reference keeps the screen alive in between.
    m_pendingPopup = nullptr;
    m_popupGroup->addChild(popup.get());
    popup->fade(true, m_pendingPopupSeconds, 1.0f, false);
}

void GameApp::showToolTip(ScreenLayout* toolTip)
{
    if (!m_gameStage)
        return;
    m_gameStage->pause();
    m_toolTip = toolTip;
    // Its button's action comes to this object, which paused the stage above and so has to be told
    // when the tip is done.
    toolTip->setListener(this);
    showPopup(toolTip, 0.2f);
}

void GameApp::pauseGame()
{
    if (!m_gameStage)
        return;
    m_gameStage->pause();
    slideLogoIn();
    // Drops a callback left from an earlier fade, which would otherwise run at the end of this
    // fade-in.
    m_pauseScreen->clearFadeCallback();
    showPopup(m_pauseScreen.get(), 0.2f);
}

void GameApp::resumeGame()
{
    if (!m_gameStage)
        return;
    m_gameStage->resume();
    slideLogoOut();
    hidePopup(m_pauseScreen.get(), 0.1f);
}

void GameApp::slideLogoIn()
{
    startLogoSlide(LogoSlideState::out, LogoSlideState::slidingOut, LogoSlideState::slidingIn);
}

void GameApp::slideLogoOut()
{
    startLogoSlide(LogoSlideState::in, LogoSlideState::slidingIn, LogoSlideState::slidingOut);
}

// Turning round keeps the logo where it is. With 0.1 of 0.3 seconds left on the way out, a third
// of the way in remains; the timer becomes 0.2, and sliding in from 1 - 0.2 / 0.3 starts at that
// same third. In the remaining two states the call does nothing, so repeated requests are
// harmless.
void GameApp::startLogoSlide(LogoSlideState from, LogoSlideState reversing, LogoSlideState to)
{
    if (m_logoState == from)
        m_logoTimer = logoSlideTime;
    else if (m_logoState == reversing)
        // Back from where it is.
        m_logoTimer = logoSlideTime - m_logoTimer;
    else
        return;
    m_logoState = to;
}

void GameApp::updateLogoSlide(float dt)
{
    m_logoTimer -= dt;
    // Keeps the fraction below within 0 to 1, so a long frame cannot carry the logo past its end
    // position.
    if (m_logoTimer < 0.0f)
        m_logoTimer = 0.0f;
    // The share of the way in: 0 is out, 1 is in. Halfway, with 0.15 seconds left, it is 0.5 and
    // the logo's y is -80 + 0.5 * 130 = -15. The state changes in the same update in which the
    // timer reaches zero, after the final position has been worked out.
    float a = 0.0f;
    switch (m_logoState) {
    case LogoSlideState::out:
        a = 0.0f;
        break;
    case LogoSlideState::slidingIn:
        a = 1.0f - m_logoTimer / logoSlideTime;
        if (m_logoTimer <= 0.0f)
            m_logoState = LogoSlideState::in;
        break;
    case LogoSlideState::in:
        a = 1.0f;
        break;
    case LogoSlideState::slidingOut:
        a = m_logoTimer / logoSlideTime;
        if (m_logoTimer <= 0.0f)
            m_logoState = LogoSlideState::out;
        break;
    }
    if (m_logoGroup)
        m_logoGroup->setPosition(
            m_logoOut.x + a * (m_logoIn.x - m_logoOut.x), m_logoOut.y + a * (m_logoIn.y - m_logoOut.y));
}

void GameApp::updateCursorClip()
{
    host::Cursor* cursor = m_engine->getCursor();
    if (!cursor)
        return;
    // The cursor belongs to the stage only while one exists and is not frozen, so pausing or
    // tearing it down gives the cursor back at the next update. The flag keeps both changes to the
    // frame where they are due.
    if (m_gameStage && !m_gameStage->isFrozen()) {
        if (!m_cursorClipped) {
            // Mended: cursor clipped to the client area
            // The client area; the host maps it to the picture in scaled
            // full screen.
            cursor->confine(m_engine->getHwnd(), host::Rect { 0, 0, 640, 480 });
            cursor->show(false);
            m_cursorClipped = true;
        }
    } else if (m_cursorClipped) {
        releaseCursor();
    }
}

void GameApp::releaseCursor()
{
    if (host::Cursor* cursor = m_engine->getCursor()) {
        cursor->release();
        cursor->show(true);
        cursor->setArrow();
    }
    m_cursorClipped = false;
}

void GameApp::startGame(GameMode mode, int stageIndex)
{
    if (m_menuMusic)
        m_menuMusic->stop();
    m_session->reset();
    // Set after the reset, so nothing the reset does can undo it. The mode is kept twice, here and
    // in m_gameMode, and the two must agree because both are used to choose a score table.
    m_session->setMode(mode);
    m_gameMode = mode;
    m_stageIndex = stageIndex;
    goToStage(stageIndex);
}

void GameApp::goToStage(int index)
{
    m_foodBank.save(gamefiles::foodBank);
    m_stageIndex = index;
    // An index past the end means the last stage has been finished. With five stages, nextStage
    // from index 4 arrives with 5; it stays in m_stageIndex, where updateSequenceOver recognises a
    // won game by it.
    if (index >= stageCount()) {
        endGame();
        return;
    }
    scoreTable(m_session->mode()).updateBestStage(index);
    switch (m_state) {
    case GameAppState::mainMenu:
    case GameAppState::loadingStage:
        showLoadMap();
        if (m_loadMap)
            m_loadMap->showLoading(false);
        // Half a second of delay lets the map's 0.3-second fade-in finish before loading begins to
        // take up frames.
        m_stageLoadDelay = stageLoadDelay;
        m_state = GameAppState::loadingStage;
        break;
    case GameAppState::playing:
        // Only requested here, because the call may come from the playing stage itself. The next
        // update tears that stage down, outside its own code.
        m_state = GameAppState::nextStageRequested;
        break;
    default:
        break;
    }
}

void GameApp::nextStage() { goToStage(m_stageIndex + 1); }

void GameApp::showLoadMap()
{
    m_rootGroup->removeAllChildren();
    if (!m_loadMap)
        return;
    m_rootGroup->addChild(m_loadMap.get());
    m_loadMap->refresh();
    m_loadMap->fade(true, 0.3f, 1.0f, false);
}

void GameApp::updateStageLoad(UpdateContext& context)
{
    m_stageLoadDelay -= context.dt;
    // The missing game stage doubles as the sign that loading has not begun, so this block runs
    // once per load. It relies on the previous stage having been torn down and its pointer
    // cleared.
    if (!m_gameStage && m_stageLoadDelay < 0.0f) {
        m_gameStage = new StageMgr(*this);
        if (m_menuStage) {
            m_menuStage->setVisible(false);
            m_menuStage->pause();
        }
        const StageInfo& info = stageAt(m_stageIndex);
        m_gameStage->setStageInfo(info);
        m_gameStage->beginLoad(stageFolder(info.path));
    }
    if (!m_gameStage)
        return;
    // One load step a frame, outside the scene.
    m_gameStage->update(context);
    if (!m_gameStage->isLoaded())
        return;
    m_gameStage->init();
    // Quirk: start screen over an empty root group
    // The stage enters "RootGroup" when its play starts.
    if (m_loadMap)
        m_loadMap->showLoading(true);
    m_rootGroup->removeAllChildren();
    // Set before the start screen is shown, so that currentStage already answers with the new
    // stage while that happens.
    m_state = GameAppState::playing;
    m_gameStage->showStartScreen();
}

void GameApp::updateNextStage()
{
    // Must come first: updateStageLoad creates a stage only when there is none, and would
    // otherwise go on with the finished one.
    tearDownGameStage();
    showLoadMap();
    if (m_loadMap)
        m_loadMap->showLoading(false);
    m_stageLoadDelay = stageLoadDelay;
    m_state = GameAppState::loadingStage;
}

void GameApp::tearDownGameStage()
{
    if (!m_gameStage)
        return;
    // Holds the stage through its removal and teardown. The member is cleared last, so code that
    // teardown runs can still reach the stage through gameStage().
    engine::RefPtr<StageMgr> stage = m_gameStage;
    m_rootGroup->removeChild(stage.get());
    stage->teardown();
    m_gameStage = nullptr;
}

void GameApp::endGame()
{
    m_foodBank.save(gamefiles::foodBank);
    // Only marks the end; the stage goes in the next update. The stage index is left alone, so
    // updateSequenceOver can tell a game broken off from one played through.
    m_state = GameAppState::sequenceOver;
    if (m_pauseScreen) {
        m_pauseScreen->setEnabled(false);
        m_pauseScreen->fade(false, 0.1f, 1.0f, true);
    }
}

void GameApp::updateSequenceOver()
{
    if (!m_gameStage) {
        enterMainMenu();
        return;
    }
    tearDownGameStage();
    if (m_stageIndex >= stageCount()) {
        const bool timed = m_session->mode() == GameMode::timed;
        ScreenLayout* won = m_gameWonScreen.get();
        showGameWonTexts(*won, timed);
        showPopup(won, 0.2f);
        playSound("mermaid", 1.0f, 1.0f);
        m_state = GameAppState::gameWon;
        return;
    }
    // Reached when the game ended before its last stage was done; a won game shows its own screen
    // first and returns above.
    offerNameEntry();
}

void GameApp::offerNameEntry()
{
    const int score = m_session->score();
    // The score must be positive before the cast, as -1 would turn into 4294967295 and rank first.
    // A zero score is not offered either. A rank equal to maxEntries is already off the table.
    if (score > 0
        && scoreTable(m_gameMode).rankOf(static_cast<std::uint32_t>(score)) < ScoreTable::maxEntries) {
        m_entryScreen->setup(m_options.defaultScoreName, static_cast<std::uint32_t>(score));
        showPopup(m_entryScreen.get(), 0.2f);
        // Typed keys reach the entry screen only through this registration.
        m_engine->getWindow()->addKeyListener(m_entryScreen.get());
        m_state = GameAppState::highScoreEntry;
        return;
    }
    enterMainMenu();
}

int GameApp::bestStage(GameMode mode) const
{
    return (mode == GameMode::timed ? m_timedTable : m_normalTable).bestStage();
}

int GameApp::bestStage() const { return bestStage(m_session->mode()); }

void GameApp::startGame(int stageIndex) { startGame(m_session->mode(), stageIndex); }

float GameApp::stageLoadProgress() const { return m_gameStage ? m_gameStage->loadProgress() : 0.0f; }
