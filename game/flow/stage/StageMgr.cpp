/*
 * Carries one stage from loading to teardown, with m_state deciding in update what a frame does.
 * beginLoad names the folder and loadStep then loads one piece per frame; init builds the layers
 * out of what was loaded, showStartScreen puts the fish and the first popup up, and startPlay lets
 * the clock run. In play, updatePlay steps clock, collisions, scene, camera and fish types in that
 * order, and reaches the goal once the types are done. pause and resume swap m_state with
 * m_savedState. teardown lets go of listeners, fish, sounds and screens in an order that the links
 * between them dictate.
 */
#include "game/flow/stage/StageMgr.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/RenderEffect.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/FadeOverlay.h"
#include "engine/ui/MouseCatcher.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/FishBase.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameSession.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/stage/BubbleJet.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/Hud.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageReader.h"
#include "game/flow/stage/StageStartScreen.h"
#include "game/flow/stage/StageTooltipList.h"
#include "host/Cursor.h"
#include "host/VirtualKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Pixels kept between the steering point and the right and bottom edges of the view, used by
// steerPlayerToMouse.
constexpr int cursorInset = 10;

// Without game services the answer is false for either mode, so setupStartScreen then treats the
// stage as a normal one.
bool isGameMode(GameMode mode)
{
    const GameServices* game = gameServices();
    return game && game->gameMode() == mode;
}

// Also turns a hidden label visible. The fraction is cut off, not rounded: 89.9 seconds is shown
// as 89. A screen without the label is left as it is.
void showTime(const ScreenLayout& screen, const std::string& name, float seconds, bool forceHours)
{
    if (TextLabel* label = screen.find<TextLabel>(name)) {
        label->setVisible(true);
        label->setTime(static_cast<int>(seconds), forceHours);
    }
}

engine::RefPtr<ScreenLayout> loadLayout(const std::string& path)
{
    engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
    layout->load(path);
    return layout;
}

} // namespace

StageMgr::StageMgr(FlowServices& flow)
    : m_flow(flow)
    , m_toolTips(std::make_unique<StageTooltipList>())
{
    setOwnFlags(NeedsUpdate);
}

// The handle is released by hand. teardown sets it to null after its own release, so a stage that
// was torn down does not release it twice here.
StageMgr::~StageMgr()
{
    if (m_ambientSound)
        m_ambientSound->release();
}

// Music and the ambient fade are stepped before the state is looked at, so they go on through
// loading, pause and popups. What the states differ in is how much of the stage itself moves.
void StageMgr::update(UpdateContext& context)
{
    if (m_music)
        m_music->update(context);
    updateAmbientFade(context);
    if (m_state != StageState::loading)
        steerPlayerToMouse();
    switch (m_state) {
    case StageState::startScreen:
    case StageState::completeScreen:
        // Calls the base class by name, as plain update would come back to this switch. The clock,
        // the collisions and the fish types are stepped in updatePlay alone, so they stand still
        // behind a popup.
        Group::update(context);
        break;
    case StageState::loading:
        loadStep();
        break;
    case StageState::paused:
        break;
    case StageState::playing:
        updatePlay(context);
        break;
    case StageState::goalReached:
    case StageState::results:
        updateRound(context);
        break;
    }
}

// Only notes what to load; the work is done by loadStep from the following updates on. Both
// counters go back to 0 so that a stage starts from the first step and the first fish type.
void StageMgr::beginLoad(const std::string& folder)
{
    m_state = StageState::loading;
    m_loadStep = 0;
    m_loadIndex = 0;
    m_folder = folder;
    m_stageFile = folder + "\\stage.xml";
}

// One step per call, so a long load is spread over frames. The order matters: step 1 reads the
// stage file, which supplies the layout names, sound names and fish types that steps 2 to 5 work
// on. After loadedStep further calls fall to the default and do nothing.
void StageMgr::loadStep()
{
    const bool menu = m_stageType == StageType::menu;
    switch (m_loadStep) {
    case 0:
        loadGameplaySounds();
        m_toolTips = std::make_unique<StageTooltipList>();
        m_loadStep = 1;
        break;
    case 1:
        readStageFile();
        m_loadStep = 2;
        break;
    case 2:
        loadLayouts(m_bgLayoutFile, m_fgLayoutFile, m_mgLayoutFile);
        m_loadStep = 3;
        break;
    case 3:
        loadStageSounds(m_introSound, m_outroSound, m_ambientSoundFile);
        m_loadStep = 4;
        break;
    case 4:
        loadMusic();
        m_loadStep = 5;
        break;
    case 5:
        // One pool per call, as pools may be many. With three types, three calls make the pools
        // and the fourth moves on: to step 6, or straight to loadedStep on a menu stage, which has
        // no jets to activate, no Mermaid and no popups to load.
        if (m_loadIndex < static_cast<int>(m_fishTypes.size())) {
            m_fishTypes[m_loadIndex]->createPool();
            ++m_loadIndex;
        } else {
            m_loadStep = menu ? loadedStep : 6;
        }
        break;
    case 6:
        for (std::size_t i = 0; i < m_bubbleJets.size(); ++i)
            m_bubbleJets[i]->activate();
        m_loadStep = 7;
        break;
    case 7:
        loadMermaid(gamefiles::mermaidFish);
        m_loadStep = 8;
        break;
    case 8:
        // Must come before step 9, because setupStartScreen shows and hides groups of the complete
        // screen and takes that screen for granted.
        loadEndScreens(StageCompleteScreen::completePopup.file(m_folder));
        m_loadStep = 9;
        break;
    case 9:
        // Mended: buttons counted only when clickable
        // Checked once the mode has hidden the objective it does not show.
        m_startScreen = openScreen(StageStartScreen::startPopup.make(*this),
            StageStartScreen::startPopup.file(m_folder), StageStartScreen::startPopup.actions, nullptr,
            { [this](const StageStartScreen& start) { setupStartScreen(start); } });
        m_loadStep = loadedStep;
        break;
    default:
        break;
    }
}

// Her type is kept apart from m_fishTypes, so the loop in updatePlay neither updates it nor waits
// for it before the goal.
void StageMgr::loadMermaid(const std::string& path)
{
    m_mermaidType = std::make_unique<FishType>();
    // Mended: one Mermaid pooled
    // One Mermaid crosses per goal; a missing or broken file leaves a
    // template that never spawns.
    // Mended: the Mermaid tells a depth refusal
    // Her file is a quiet load: she never crosses then.
    loadQuietly([&] { m_mermaidType->load(path, 1); });
    m_mermaidType->createPool();
    m_mermaidType->setDisplayMenuImage(false);
    m_mermaidType->setMode(FishTypeMode::manual);
}

void StageMgr::loadEndScreens(const std::string& completeScreenFile)
{
    // Mended: popup buttons checked
    // The stage's screens hold a button for each of the actions, or the
    // stage stops loading; the complete screen again once its results wait.
    // Its results are checked as they wait, once they have counted out.
    m_completeScreen = openScreen(StageCompleteScreen::completePopup.make(*this), completeScreenFile,
        StageCompleteScreen::completePopup.actions);
    m_gameOverContinueScreen = StageStartScreen::gameOverContinuePopup.open(nullptr, *this);
    m_gameOverScreen = StageStartScreen::gameOverPopup.open(nullptr, *this);
}

void StageMgr::readStageFile()
{
    StageReader reader(*this);
    try {
        readXmlFile(reader, m_stageFile);
    } catch (const engine::Exception&) {
        // Mended: enemy fish named with their stage
        // As the player file's fault is: the stage file names the fish file.
        if (!reader.enemyFault().empty())
            throw engine::Exception(reader.enemyFault() + " (an enemy fish of " + m_stageFile + ")");
        // Other faults go on unchanged, with the message they were thrown with.
        throw;
    }
    // Mended: stage without a player
    // Everything after the load takes the player and its size levels for
    // granted: a stage without them stops here, as a broken stage file does.
    if (!m_player) {
        std::string told = "Stage has no player fish: " + m_stageFile;
        // Mended: stage names its player file's fault
        // The player file is what the player can mend.
        if (!reader.playerFault().empty())
            told = reader.playerFault() + " (" + told + ")";
        throw engine::Exception(told);
    }
    // Comes after the player check because it asks the player itself.
    if (m_player->getSizeLevelCount() == 0)
        throw engine::Exception("Stage has no player size level: " + m_stageFile);
}

// A missing service or bank is no error: the load goes on without these sounds.
void StageMgr::loadGameplaySounds()
{
    if (GameServices* game = gameServices()) {
        if (SoundBank* bank = game->soundBank())
            bank->load(gamefiles::gameplaySounds);
    }
}

// The background is loaded in any case, while an empty name leaves the foreground or mid-ground
// layout null. buildLayers relies on that: it fills in an empty mid-ground and leaves the
// foreground out. The wave effect is kept in m_bgWave because updatePlay has to advance its phase.
void StageMgr::loadLayouts(const std::string& bg, const std::string& fg, const std::string& mg)
{
    m_bgLayout = loadLayout(bg);
    m_bgLayout->setName("BgLayout");
    m_bgWave = new WaveEffect;
    m_bgLayout->setEffect(m_bgWave.get());
    if (!fg.empty()) {
        m_fgLayout = loadLayout(fg);
        m_fgLayout->setName("FgLayout");
    }
    if (!mg.empty()) {
        m_mgLayout = loadLayout(mg);
        m_mgLayout->setName("MgLayout");
    }
}

// An empty name keeps the sound set earlier. Without a sound system or an ambient file the
// function leaves early and m_ambientSound stays null, which startPlay, updateAmbientFade and
// teardown test for.
void StageMgr::loadStageSounds(const std::string& intro, const std::string& outro, const std::string& ambient)
{
    if (!intro.empty())
        m_introSound = intro;
    if (!outro.empty())
        m_outroSound = outro;
    SoundManager* sound = Engine::soundSystem();
    if (!sound || ambient.empty())
        return;
    // The sound is registered under its own path, and the handle is then asked for by that same
    // name, so the load has to come first.
    sound->loadSound(ambient, ambient);
    m_ambientSound = sound->createHandle(ambient, false, 1);
    if (m_ambientSound) {
        m_ambientSound->setLooping(true);
        m_ambientSound->setFadeInTime(1.0f);
        m_ambientSound->setFadeOutTime(2.0f);
    }
}

// A stage without a music file leaves m_music null; update and startPlay check for that.
void StageMgr::loadMusic()
{
    if (m_gameMusicFile.empty())
        return;
    m_music = new MusicSystem;
    m_music->load(m_gameMusicFile);
    m_music->setVolume(0.7f);
}

// Only a normal stage changes its type: played in timed mode it becomes a time attack. A timed
// bonus or survival stage stays what it is in either mode.
StageType StageMgr::playedType(StageType type, GameMode mode)
{
    return mode == GameMode::timed && type == StageType::normal ? StageType::timeAttack : type;
}

// Fits the start and complete screens to the mode, and settles the stage's type and time limit on
// the way. It needs m_completeScreen, so loadEndScreens must have run.
void StageMgr::setupStartScreen(const ScreenLayout& start)
{
    // Mended: start screen child checked
    // A damaged screen file may lack a child or give another kind under its
    // name: find gives none then, and the child is skipped.
    const ScreenLayout& complete = *m_completeScreen;
    const bool timedBonus = m_stageType == StageType::timedBonus;
    const bool timed = isGameMode(GameMode::timed);
    const GameMode mode = timed ? GameMode::timed : GameMode::normal;
    StageStartScreen::showObjective(start, m_stageType, mode);
    // Changed only after showObjective, which is given the type as it was before the mode turned
    // it. From here on updatePlay sees timeAttack for a normal stage in timed mode.
    m_stageType = playedType(m_stageType, mode);
    if (timed) {
        complete.showChild("FunFactGroup", true);
        complete.showChild("TimeModeGroup", true);
        complete.showChild("TimeBonusGroup", false);
        if (timedBonus) {
            showTime(start, "timeObjectiveLine1Time", m_timeLimit, false);
        } else {
            showTime(start, "timeObjectiveLine1Time", m_timeLimit, true);
            m_timeLimit += m_flow.gameSession().time();
            m_flow.gameSession().setTime(0.0f);
            showTime(start, "timeObjectiveLine2Time", m_timeLimit, true);
        }
    } else {
        complete.showChild("FunFactGroup", !timedBonus);
        complete.showChild("TimeModeGroup", false);
        complete.showChild("TimeBonusGroup", timedBonus);
    }
    // A stage whose index is 0 or less keeps the title of its layout. A very long name is cut to
    // fit the buffer, which snprintf always ends with a null.
    if (TextLabel* title = start.find<TextLabel>("title"); title && m_stageInfo.index > 0) {
        char text[256];
        std::snprintf(text, sizeof text, "Stage %d: %s", m_stageInfo.index, m_stageInfo.name.c_str());
        title->setText(text);
    }
    // Last, when the stage type and the time limit have their final values.
    resetClock();
}

// The stage, back to front:
//   HudBackdrop, black under the HUD bar (not on menu stages)
//   hudOffsetGroup, below the HUD bar
//     PlayGroup, moved by the camera
//       BgLayout (or an empty one): the bg fish
//       MgLayout (or an empty one): the mg fish, midGroundGroup
//       behind
//       PlayerFish
//       the eat splats
//       the fg fish and the bubble jets
//       inFrontOfPlayer
//       FgLayout, when the stage has one
//       the top group
//   BackgroundMouseCatcher
//   HudLayout
//   the score splats, the clear bubbles and the result words (not on menu
//   stages)
//   the pause hint
void StageMgr::init()
{
    // The player is used without a check from here on; readStageFile has refused a stage that
    // lacks one.
    const bool menu = m_stageType == StageType::menu;
    const bool saver = m_flow.isSaverMode();
    setName("StageMgr");
    // The player starts in the middle of the stage, first in the fish list.
    m_player->setPosition(
        static_cast<float>(m_playfield.stageWidth() / 2), static_cast<float>(m_playfield.stageHeight() / 2));
    m_player->AddToPlay();
    m_playfield.putFirst(m_player.get());

    // The catcher is made now and goes above the play area once the HUD is
    // built.
    engine::RefPtr<MouseCatcher> catcher = makeMouseCatcher(menu, saver);
    // Children added later are drawn over earlier ones, so the play area goes in first, then the
    // catcher, then the HUD. buildHud also needs the play area to be in place, as it slips its
    // backdrop in behind it.
    buildLayers();
    buildHud(menu);
    catcher->setName("BackgroundMouseCatcher");
    addChild(catcher.get());
    addChild(m_hud->layout());
    attachToWindow(menu, saver);

    setupFishIcons();
    if (!menu)
        initEffects();
    // The jets join the group of the foreground fish, which buildLayers has put into the play area
    // by now.
    for (std::size_t i = 0; i < m_bubbleJets.size(); ++i)
        fishGroup(FishLayer::fg)->addChild(m_bubbleJets[i].get());
    addPauseHint();
}

// The callbacks are static functions, so the stage passes itself along as their user pointer. The
// catcher spans the whole stage size rather than the view.
engine::RefPtr<MouseCatcher> StageMgr::makeMouseCatcher(bool menu, bool saver)
{
    engine::RefPtr<MouseCatcher> catcher = new MouseCatcher(
        static_cast<float>(m_playfield.stageWidth()), static_cast<float>(m_playfield.stageHeight()));
    // Quirk: saver ignores clicks and dropped keys
    // A menu stage takes no presses: a click without a move leaves the saver
    // running.
    if (!menu) {
        catcher->setPressCallback(onMousePress, this);
        catcher->setReleaseCallback(onMouseRelease, this);
    }
    if (saver)
        catcher->setMoveCallback(saverMouseMoveQuit, this);
    return catcher;
}

// Fills the play group from back to front; the order of the addChild calls is the drawing order.
// It must run before anything is added through addBehind, addInFront, addToMidGround or addToTop,
// as the groups behind those are made here.
void StageMgr::buildLayers()
{
    addChild(m_playfield.hudOffsetGroup());
    Group* play = m_playfield.playGroup();
    // The background fish hang from this layout, so a stage without one still needs an empty one
    // to hold them. The same goes for the mid-ground; the foreground carries no fish and can be
    // left out.
    if (!m_bgLayout) {
        m_bgLayout = new ScreenLayout;
        m_bgLayout->setName("BgLayout(empty)");
    }
    play->addChild(m_bgLayout.get());
    m_bgLayout->addChild(fishGroup(FishLayer::bg));
    if (!m_mgLayout) {
        m_mgLayout = new ScreenLayout;
        m_mgLayout->setName("MgLayout(empty)");
    }
    play->addChild(m_mgLayout.get());
    m_mgLayout->addChild(fishGroup(FishLayer::mg));
    m_midGroundGroup = new Group;
    m_midGroundGroup->setName("midGroundGroup");
    m_mgLayout->addChild(m_midGroundGroup.get());

    m_behindGroup = new Group;
    m_behindGroup->setName("behind");
    play->addChild(m_behindGroup.get());
    play->addChild(m_player.get());
    m_eatSplats = new SplatFactory;
    m_eatSplats->load(gamefiles::eatSplats);
    play->addChild(m_eatSplats.get());
    play->addChild(fishGroup(FishLayer::fg));
    m_inFrontGroup = new Group;
    m_inFrontGroup->setName("inFrontOfPlayer");
    play->addChild(m_inFrontGroup.get());
    if (m_fgLayout)
        play->addChild(m_fgLayout.get());
    m_topGroup = new Group;
    play->addChild(m_topGroup.get());
}

// Sizes the view to what the bar leaves. With a window view 480 high and a bar of 40, the view
// becomes 480 - 41 = 439. A menu stage builds the HUD too, but hides it and counts its height as
// 0, so its view becomes 479.
void StageMgr::buildHud(bool menu)
{
    m_hud = std::make_unique<Hud>();
    m_hud->build(gamefiles::hudScreen, *this);
    float hudHeight = m_hud->height();
    if (menu) {
        m_hud->layout()->setVisible(false);
        m_player->setVisible(false);
        hudHeight = 0.0f;
        m_player->setCursorLock(false);
    }
    m_playfield.setHudHeight(hudHeight);
    if (!menu) {
        // Mended: every window pixel drawn each frame
        // The back buffer is never cleared, and the bar is glass with
        // rounded corners: while the camera shows the stage's top, nothing
        // else draws under the bar, and the water of earlier frames would
        // stay there.
        engine::RefPtr<FadeOverlay> backdrop = new FadeOverlay;
        backdrop->setName("HudBackdrop");
        backdrop->setColor(0.0f, 0.0f, 0.0f);
        backdrop->setRect(0.0f, 0.0f, static_cast<float>(m_playfield.viewWidth()), hudHeight);
        // Put first among the children, so it lies behind the play area that buildLayers has
        // already added.
        insertChildFirst(backdrop.get());
    }
    // Quirk: view one pixel short
    m_playfield.setViewSize(
        m_playfield.viewWidth(), m_playfield.viewHeight() - static_cast<int>(hudHeight + 1.0f));
}

// On an ordinary stage both the player and the stage hear keys. On a menu stage only a running
// saver listens, and only through the stage, so that a key can end it. teardown takes the
// listeners out again.
void StageMgr::attachToWindow(bool menu, bool saver)
{
    Window* window = Engine::instance() ? Engine::instance()->getWindow() : nullptr;
    if (!window)
        return;
    const Vec2& size = window->getSize();
    setContentRect(0.0f, 0.0f, size.x, size.y);
    if (!menu) {
        window->addKeyListener(m_player.get());
        window->addKeyListener(this);
    } else if (saver) {
        window->addKeyListener(this);
    }
}

void StageMgr::addPauseHint()
{
    m_pauseHint = new FadeContainer;
    engine::RefPtr<TextLabel> hint = new TextLabel;
    hint->setFont(gamefiles::hintFont);
    hint->setText("Press 'P' to pause");
    hint->setPosition(10.0f, 450.0f);
    hint->setHAlign(0);
    m_pauseHint->addChild(hint.get());
    // Visible but fully transparent: showStartScreen fades it in if tool tips are on, and
    // updatePlay fades it out.
    m_pauseHint->setOpacity(0.0f);
    m_pauseHint->setVisible(true);
    addChild(m_pauseHint.get());
}

// Places the player, the camera and the first fish before any popup, so the stage is already
// populated behind the start screen. A menu stage has no start screen and goes directly into play.
void StageMgr::showStartScreen()
{
    m_player->respawn();
    m_playfield.centreCamera();
    for (std::size_t i = 0; i < m_fishTypes.size(); ++i)
        m_fishTypes[i]->spawnInitial(*this);
    if (m_stageType == StageType::menu) {
        m_state = StageState::playing;
        startPlay();
        return;
    }
    if (gameServices() && gameServices()->toolTipsOn()) {
        m_pauseHint->fade(true, 1.0f, 1.0f, false);
        // Counted down only in updatePlay, so the hint stays up for as long as the start screen
        // does and then for 5 more seconds of play.
        m_pauseHintTimer = 5.0f;
    }
    playSound(m_introSound, 1.0f, 1.0f);
    m_currentPopup = m_startScreen;
    if (m_startScreen) {
        m_startScreen->setOpacity(0.0f);
        m_flow.showPopup(m_startScreen.get(), 0.5f);
    }
    m_state = StageState::startScreen;
    m_toolTips->onEvent(ToolTipType::levelStart);
}

void StageMgr::startPlay()
{
    m_state = StageState::playing;
    m_flow.addToRootGroup(this);
    m_elapsed = 0.0f;
    // Also on a menu stage.
    if (Engine* engine = Engine::instance()) {
        if (host::Cursor* cursor = engine->getCursor()) {
            // Older moves would reach the saver's mouse check before the
            // warp's own.
            cursor->dropPendingMotion();
            cursor->warp(engine->getHwnd(), host::Point { 325, 265 });
        }
    }
    if (m_stageType != StageType::menu) {
        if (m_ambientSound)
            m_ambientSound->play();
        if (m_music)
            m_music->start();
        hideCurrentPopup(0.1f);
        m_currentPopup = nullptr;
        if (m_startScreen)
            m_flow.hidePopup(m_startScreen.get(), 0.1f);
    }
    // resume has the last word on the state: it replaces m_state with m_savedState, which must
    // therefore hold the state to play in.
    resume();
}

// Leaves m_currentPopup set, so that a caller can still disable the popup before it drops it.
void StageMgr::hideCurrentPopup(float seconds)
{
    if (m_currentPopup)
        m_flow.hidePopup(m_currentPopup.get(), seconds);
}

// The state is saved only on the way into the pause. If a second call saved it too, m_savedState
// would become paused and resume could not get out.
void StageMgr::pause()
{
    if (m_state != StageState::paused)
        m_savedState = m_state;
    m_state = StageState::paused;
}

// Goes back to the state that pause saved, which need not be playing. The master volume returns to
// full, whatever it was set to meanwhile.
void StageMgr::resume()
{
    m_state = m_savedState;
    if (SoundManager* sound = Engine::soundSystem())
        sound->setMasterVolume(1.0f);
}

void StageMgr::requestPause()
{
    // Quirk: no key leaves the pause
    // P and Esc ask for the pause only while playing: once the pause panel
    // is up they, Space and Return leave it up; only its Resume goes on.
    if (m_state == StageState::playing)
        m_flow.pauseGame();
}

// Goes by the state and not by m_currentPopup; in other states the call does nothing.
void StageMgr::enableScreenInput()
{
    if (m_state == StageState::startScreen && m_startScreen)
        m_startScreen->enableInput();
    else if (m_state == StageState::completeScreen && m_completeScreen)
        m_completeScreen->enableInput();
}

// goalReached and results do not count as frozen, since update still runs updateRound in them.
bool StageMgr::isFrozen() const
{
    return m_state == StageState::startScreen || m_state == StageState::loading
        || m_state == StageState::paused || m_state == StageState::completeScreen;
}

// Spends one of the session's continues. The player is respawned before resume, so it is back in
// place when the stage moves again.
void StageMgr::continueGame()
{
    hideCurrentPopup(0.1f);
    m_flow.slideLogoOut();
    m_flow.gameSession().useContinue();
    m_currentPopup = nullptr;
    m_player->respawn();
    resume();
}

void StageMgr::quitGame()
{
    hideCurrentPopup(0.1f);
    // The popup is given 0.1 seconds to go, so it is disabled at once rather than left active in
    // that time.
    if (m_currentPopup)
        m_currentPopup->setEnabled(false);
    m_currentPopup = nullptr;
    m_flow.endGame();
}

void StageMgr::nextStage() { m_flow.nextStage(); }

// Undoes load and init. Afterwards m_player is null, which steerPlayerToMouse, mouseButton and
// updateCamera test for.
void StageMgr::teardown()
{
    // The listeners go first, while m_player still names the one that was registered; otherwise
    // the window would keep a fish that the stage has let go of.
    if (Window* window = Engine::instance() ? Engine::instance()->getWindow() : nullptr) {
        window->removeKeyListener(this);
        if (m_player)
            window->removeKeyListener(m_player.get());
    }
    hideCurrentPopup(0.0f);
    if (m_currentPopup)
        m_currentPopup->setEnabled(false);
    m_currentPopup = nullptr;
    if (m_stageType != StageType::menu) {
        m_startScreen = nullptr;
        m_completeScreen = nullptr;
        m_gameOverContinueScreen = nullptr;
        m_gameOverScreen = nullptr;
    }
    // The fish leave play before the jets, the schools and their types are cleared below, so none
    // is in play once its type is gone.
    m_playfield.clearFish();
    // No jet outlives the fish groups it was in.
    m_bubbleJets.clear();
    m_playfield.releaseSchools();
    m_fishTypes.clear();
    m_mermaidType = nullptr;

    if (m_ambientSound) {
        m_ambientSound->release();
        m_ambientSound = nullptr;
    }
    m_music = nullptr;
    // Only after the ambient handle and the music have been let go, so that their sounds can count
    // as unused.
    if (SoundManager* sound = Engine::soundSystem())
        sound->unloadUnused();

    m_toolTips->clear();
    releaseEffects();
    m_eatSplats = nullptr;
    // The layout is taken out of the scene while the HUD that hands it out still exists.
    if (m_hud) {
        removeChild(m_hud->layout());
        m_hud = nullptr;
    }
    m_playfield.playGroup()->removeAllChildren();
    m_player = nullptr;
    // Last, when the fish, screens and HUD have dropped their references, so that their images can
    // be purged.
    if (Engine* engine = Engine::instance())
        engine->purgeUnusedImages();
}

void StageMgr::addFish(FishBase* fish, FishLayer layer) { m_playfield.addFish(fish, layer); }

// This and the following methods for the mid-ground, behind, front and top groups use groups that
// buildLayers makes, so they must not be called before init.
void StageMgr::addToMidGround(SceneObject* object) { m_midGroundGroup->addChild(object); }

void StageMgr::removeFromMidGround(SceneObject* object) { m_midGroundGroup->removeChild(object); }

void StageMgr::addBehind(SceneObject* object) { m_behindGroup->addChild(object); }

void StageMgr::removeBehind(SceneObject* object) { m_behindGroup->removeChild(object); }

void StageMgr::addInFront(SceneObject* object) { m_inFrontGroup->addChild(object); }

void StageMgr::removeInFront(SceneObject* object) { m_inFrontGroup->removeChild(object); }

void StageMgr::addToTop(SceneObject* object) { m_topGroup->addChild(object); }

void StageMgr::removeFromTop(SceneObject* object) { m_topGroup->removeChild(object); }

void StageMgr::addToPlayGroup(SceneObject* object) { m_playfield.playGroup()->addChild(object); }

void StageMgr::setPlayerFish(PlayerFish* player)
{
    // A second player element replaces the first, which goes.
    m_player = player;
    player->setName("PlayerFish");
}

// Keeps the list sorted from the largest size to the smallest by inserting before the first
// smaller type. Adding size 2 to 3, 1 gives 3, 2, 1; a second size 2 goes behind the first. The
// type must not be null.
void StageMgr::addFishType(std::unique_ptr<FishType> type)
{
    const auto at = std::find_if(m_fishTypes.begin(), m_fishTypes.end(),
        [&](const std::unique_ptr<FishType>& other) { return other->size() < type->size(); });
    m_fishTypes.insert(at, std::move(type));
}

void StageMgr::addBubbleJet(BubbleJet* jet) { m_bubbleJets.emplace_back(jet); }

// Only stores the names while the stage file is read; loadLayouts opens the files a step later.
void StageMgr::setLayoutFiles(const std::string& bg, const std::string& fg, const std::string& mg)
{
    m_bgLayoutFile = bg;
    m_fgLayoutFile = fg;
    m_mgLayoutFile = mg;
}

void StageMgr::setStageSize(int width, int height) { m_playfield.setStageSize(width, height); }

// Stores names only, as setLayoutFiles does. loadStageSounds and loadMusic take them up in later
// steps.
void StageMgr::setSoundFiles(
    const std::string& intro, const std::string& outro, const std::string& music, const std::string& ambient)
{
    m_introSound = intro;
    m_outroSound = outro;
    m_gameMusicFile = music;
    m_ambientSoundFile = ambient;
}

void StageMgr::setNextStage(const std::string& name, int nextLevelAt)
{
    m_nextStage = name;
    m_nextLevelAt = nextLevelAt;
}

// Null on a menu stage, whose load ends before loadEndScreens.
StageStartScreen* StageMgr::gameOverScreen(bool withContinue) const
{
    return withContinue ? m_gameOverContinueScreen.get() : m_gameOverScreen.get();
}

// One frame of play. The time is settled first, then collisions, movement and camera, and the fish
// types come last, as they may be skipped by a spawn hold or the player's Fury and may end the
// stage.
void StageMgr::updatePlay(UpdateContext& context)
{
    const float dt = context.dt;
    if (m_bgWave) {
        m_bgWave->setAmplitude(1.25f);
        m_bgWave->setFrequency(0.03f);
        m_bgWave->setPhase(m_bgWave->getPhase() + dt);
    }
    m_clock -= dt;
    m_elapsed += dt;
    if (m_clock <= 0.0f) {
        // Quirk: clock stays at 0
        m_clock = 0.0f;
        // With the player dead the expiry waits: the clock is held at 0, so this branch is reached
        // again each frame until the player lives. Stage types not named here simply play on at 0.
        if (m_stageType == StageType::timeAttack) {
            if (!m_player->isDead())
                onTimeExpired();
        } else if (m_stageType == StageType::timedBonus || m_stageType == StageType::survival) {
            timeUp();
            m_timeBonusEarned = false;
        }
    }
    if (m_pauseHintTimer > 0.0f) {
        m_pauseHintTimer -= dt;
        if (m_pauseHintTimer < 0.0f && m_pauseHint && m_stageType != StageType::menu)
            m_pauseHint->fade(false, 1.0f, 1.0f, false);
    }
    m_toolTips->update(context, m_flow);
    // Collisions are judged on the positions left by the last frame, before Group::update moves
    // the fish. The camera comes after that move and so follows the player's new head point.
    resolveCollisions();
    if (m_hud)
        m_hud->update(context);
    m_playfield.updateSchoolTargets(context);
    Group::update(context);
    updateCamera(dt);
    purgeOutOfPlay();

    // While the hold lasts the fish types are not updated and the goal is not judged. The frame
    // that uses the hold up still returns: 0.01 left with a dt of 0.016 ends the hold, and the
    // types run again from the next frame.
    if (m_spawnHold > 0.0f) {
        m_spawnHold -= dt;
        return;
    }
    if (!m_player || m_player->getState() == PlayerFishState::Fury)
        return;
    // The goal needs all types done. update stands before the &&, so each type is still updated
    // after one that is not done.
    bool done = true;
    for (std::size_t i = 0; i < m_fishTypes.size(); ++i) {
        m_fishTypes[i]->update(context, *this);
        done = done && m_fishTypes[i]->isDone();
    }
    // Mended: no goal on menu stages
    // Mended: game over keeps its frame
    // A menu stage has no results to go to; and a game over earlier in this
    // frame has paused the stage, which the goal must not overturn.
    if (done && m_stageType != StageType::menu && m_state == StageState::playing)
        onGoalReached();
}

void StageMgr::resolveCollisions()
{
    m_playfield.resolvePairs([this](FishBase* fish) {
        for (std::size_t i = 0; i < m_bubbleJets.size(); ++i)
            m_bubbleJets[i]->onFishOverlap(fish);
    });
}

void StageMgr::purgeOutOfPlay() { m_playfield.purgeOutOfPlay(); }

void StageMgr::recountFishTypes() { m_playfield.recountFishTypes(); }

// The shift of the two layers comes on top of the movement of the play group they hang in, which
// makes them slide at another rate than the fish. With a share of 0.5 and the camera at 100, a
// layer would be moved by -50. They are placed from the camera as it was before followHead.
void StageMgr::updateCamera(float dt)
{
    if (!m_player || m_player->getState() == PlayerFishState::Fury)
        return;
    // Quirk: mid-ground collides off its drawing
    if (m_fgLayout)
        m_fgLayout->setPosition(-Playfield::foregroundShare * m_playfield.cameraX(), 0.0f);
    if (m_mgLayout)
        m_mgLayout->setPosition(-Playfield::midGroundShare * m_playfield.cameraX(), 0.0f);
    // The camera recentres only while the player is spawning; a menu stage just follows the head.
    const bool recentre = m_player->getState() == PlayerFishState::Spawning && m_stageType != StageType::menu;
    m_playfield.followHead(m_player->getHeadPoint(), recentre, dt);
}

// Turns the cursor into a point of the view below the HUD bar and keeps it inside. With a view of
// 640 by 439 and a bar of 40, x stops at 630 and y at 439 + 40 - 10 = 469, which becomes 429 once
// the bar is taken off. A cursor on the bar gives 0.
void StageMgr::steerPlayerToMouse()
{
    Engine* engine = Engine::instance();
    host::Cursor* cursor = engine ? engine->getCursor() : nullptr;
    if (!cursor || !m_player)
        return;
    const host::Point point = cursor->position(engine->getHwnd());
    const float hudHeight = m_playfield.hudHeight();
    const int viewWidth = m_playfield.viewWidth();
    int x = point.x;
    int y = point.y;
    if (static_cast<float>(y) < hudHeight)
        y = static_cast<int>(hudHeight);
    if (x > viewWidth - cursorInset)
        x = viewWidth - cursorInset;
    const float bottom
        = static_cast<float>(m_playfield.viewHeight()) + hudHeight - static_cast<float>(cursorInset);
    if (static_cast<float>(y) > bottom)
        y = static_cast<int>(bottom);
    m_player->setTargetPoint(static_cast<float>(x), static_cast<float>(y) - hudHeight, true);
}

// Starts the fade down; updateAmbientFade does the work over the next 0.2 seconds. Calling it
// again starts the time over.
void StageMgr::duckAmbient()
{
    m_ambientFadeMode = AmbientFade::ducked;
    m_ambientFadeTime = m_ambientFadeLeft = 0.2f;
}

void StageMgr::restoreAmbient()
{
    m_ambientFadeMode = AmbientFade::raised;
    m_ambientFadeTime = m_ambientFadeLeft = 0.2f;
}

// f runs from 1 to 0 over the fade. Comparing with the present volume lets a fade take over from a
// half-done one without a jump: restored at volume 0.5, the sound stays there until 1 - f passes
// 0.5, halfway through. Once f is 0 the volume is held at 1 or 0 on each frame. m_ambientFadeTime
// must not be 0.
void StageMgr::updateAmbientFade(const UpdateContext& context)
{
    if (!m_ambientSound)
        return;
    if (m_ambientFadeLeft >= 0.0f)
        m_ambientFadeLeft = std::max(m_ambientFadeLeft - context.dt, 0.0f);
    const float f = m_ambientFadeLeft / m_ambientFadeTime;
    const float volume = m_ambientSound->getVolume();
    if (m_ambientFadeMode == AmbientFade::raised && volume < 1.0f - f)
        m_ambientSound->setVolume(1.0f - f);
    else if (m_ambientFadeMode == AmbientFade::ducked && volume > f)
        m_ambientSound->setVolume(f);
}

FishBase* StageMgr::playerAsFish() const { return m_player.get(); }

void StageMgr::toolTipEvent(ToolTipType type) { m_toolTips->onEvent(type); }

// In saver mode whichever key comes ends the program. Otherwise Esc and P are reported as taken in
// any state, even where requestPause ignores them.
bool StageMgr::keyDown(int key)
{
    if (m_flow.isSaverMode()) {
        if (Engine* engine = Engine::instance())
            engine->quit(0);
        return true;
    }
    if (key == host::keys::escape || key == 'P') {
        requestPause();
        return true;
    }
    return false;
}

// -9999 in both fields means that no position is known yet, so the first call only records one.
// Later moves are measured from that first point, not from the last, so a slow drift adds up. From
// x 325, a move to 330 leaves the saver running and 331 ends it.
void StageMgr::saverMouseMoveQuit(int x, int y, int, void* user)
{
    StageMgr* stage = static_cast<StageMgr*>(user);
    if (stage->m_saverX == -9999 && stage->m_saverY == -9999) {
        stage->m_saverX = x;
        stage->m_saverY = y;
        return;
    }
    if (std::abs(x - stage->m_saverX) > 5 || std::abs(y - stage->m_saverY) > 5) {
        if (Engine* engine = Engine::instance())
            engine->quit(0);
    }
}

void StageMgr::onMousePress(int, int, int button, void* user)
{
    static_cast<StageMgr*>(user)->mouseButton(button, true);
}

void StageMgr::onMouseRelease(int, int, int button, void* user)
{
    static_cast<StageMgr*>(user)->mouseButton(button, false);
}

// Steers first, so the press acts on where the cursor is now and not on the point of the last
// update. Button 0 is the left one; any other number counts as the right.
void StageMgr::mouseButton(int button, bool down)
{
    if (!m_player)
        return;
    steerPlayerToMouse();
    if (button == 0)
        down ? m_player->onLeftButtonDown() : m_player->onLeftButtonUp();
    else
        down ? m_player->onRightButtonDown() : m_player->onRightButtonUp();
}
