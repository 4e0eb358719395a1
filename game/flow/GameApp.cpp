/*
 * Ties the session, the stages, the options and the sound bank together behind one application
 * object. configure registers the object for instance, and init creates the session that the score
 * and life calls need. Requests for the current stage go through currentStageMgr, which chooses by
 * the application's state.
 */
#include "game/flow/GameApp.h"

#include "audio/SoundBank.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/FadeOverlay.h"
#include "engine/ui/ScreenLayout.h"
#include "game/flow/StageMgr.h"

namespace {

GameApp* g_instance = nullptr;

} // namespace

GameApp::GameApp() = default;

GameApp::~GameApp()
{
    // Another GameApp may have registered itself since, and its pointer must survive this one's
    // end.
    if (g_instance == this)
        g_instance = nullptr;
}

GameApp* GameApp::instance() { return g_instance; }

void GameApp::configure(AppConfig& config)
{
    // The full-screen choice is read at this moment, so m_options must already hold it.
    config = AppConfig { "Quillop Zorvin", 5, 30, 640, 480, m_options.fullScreen };
    g_instance = this;
}

void GameApp::init(Engine* engine)
{
    m_engine = engine;
    // loseLife, addScore and addLives use the session unchecked, so they may run only after this.
    m_session = std::make_unique<GameSession>();
}

void GameApp::shutdown() { }

void GameApp::update(UpdateContext&) { }

void GameApp::onFocusEvent(bool) { }

void GameApp::runAction(const std::string&) { }

StageServices* GameApp::currentStage() const { return currentStageMgr(); }

StageMgr* GameApp::currentStageMgr() const
{
    // The saver states share the game stage with playing; other states get the menu stage. The
    // result is null while the chosen stage has not been made.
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
    // Without a sound bank the request is dropped silently.
    if (m_soundBank)
        m_soundBank->play(name, volume, pitch);
}

void GameApp::loseLife() { m_session->loseLife(); }

void GameApp::addScore(int points) { m_session->addScore(points); }

void GameApp::addLives(int count) { m_session->addLives(count); }

// Works on a copy because GameOptions::mouseSpeedFactor resets a sensitivity outside its range. A
// stored 7 gives 1.0 here and stays 7 in m_options.
float GameApp::mouseSpeedFactor() const { return GameOptions(m_options).mouseSpeedFactor(); }

void GameApp::addToRootGroup(SceneObject*) { }
void GameApp::showPopup(ScreenLayout*, float) { }
void GameApp::hidePopup(ScreenLayout*, float) { }
void GameApp::showToolTip(ScreenLayout*) { }
void GameApp::pauseGame() { }
void GameApp::resumeGame() { }
void GameApp::nextStage() { }
void GameApp::endGame() { }
void GameApp::slideLogoIn() { }
void GameApp::slideLogoOut() { }
void GameApp::startGame(GameMode, int) { }
void GameApp::goToStage(int) { }
void GameApp::showLoadMap() { }
void GameApp::showMainMenu() { }
void GameApp::applyOptions() { }
void GameApp::fillDefaultScores() { }
void GameApp::loadResources() { }
void GameApp::loadGlobalSounds() { }
void GameApp::loadStageManifest(const std::string& path) { m_stages.loadManifest(path); }

int GameApp::bestStage(GameMode mode) const
{
    // A mode other than timed reads the normal table.
    return (mode == GameMode::timed ? m_timedTable : m_normalTable).bestStage();
}

float GameApp::stageLoadProgress() const { return m_gameStage ? m_gameStage->loadProgress() : 0.0f; }

const std::string& GameApp::versionText() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none = "NO VERSION";
    return m_stages.version().empty() ? none : m_stages.version();
}
