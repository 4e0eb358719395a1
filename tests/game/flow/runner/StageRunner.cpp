/*
 * Drives a single stage through the engine's init, update and shutdown calls while standing in for
 * the game's services. Init installs this object as the services and starts the load; updates then
 * advance the load until the stage can be built and played, after which each frame goes to the
 * onFrame hook. Shutdown undoes this and puts back the services that were there before.
 */
#include "StageRunner.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/ui/ScreenLayout.h"
#include "host/CRuntime.h"

StageRunner::StageRunner(std::string folder, std::string playerFile)
    : m_folder(std::move(folder))
{
    // m_stage already exists here, made by its member initializer, and must get the override
    // before init starts the load.
    m_stage->setPlayerFileOverride(playerFile);
}

StageRunner::~StageRunner() = default;

void StageRunner::configure(AppConfig& config)
{
    config = AppConfig { "Stage runner", 5, 30, 640, 480, false };
}

void StageRunner::init(Engine* engine)
{
    m_engine = engine;
    // As the game does: the fake clock's start seeds a headless run.
    host::srand(engine->getTicks());
    m_previousGame = gameServices();
    setGameServices(this);
    engine->setSoundSystem(createSoundSystem());
    m_bank = std::make_unique<SoundBank>();
    m_bank->load("config\\globalSounds.xml");
    m_foodBank.load("config\\foodBank.dat");
    m_facts.load("config\\toolTips\\funFacts.xml");
    m_stage->beginLoad(m_folder);
}

void StageRunner::shutdown()
{
    m_stage->teardown();
    // currentStage() returns null from here on.
    m_current = nullptr;
    // The bank's voices before the system they play on.
    m_bank = nullptr;
    // Fetched before the engine's pointer is cleared, as it is still needed for the delete.
    SoundManager* sound = Engine::soundSystem();
    m_engine->setSoundSystem(nullptr);
    delete sound;
    setGameServices(m_previousGame);
}

void StageRunner::update(UpdateContext& context)
{
    ++m_frame;
    if (SoundManager* sound = Engine::soundSystem())
        sound->updateAll(static_cast<int>(context.dt * 1000.0f));
    // The state is tested before this frame's load step, so the frame that finishes the load
    // doesn't call the hook.
    if (m_stage->state() != StageState::loading)
        return onFrame ? onFrame(*this) : void();
    // Outside the scene while it loads.
    m_stage->update(context);
    if (!m_stage->isLoaded())
        return;
    m_stage->init();
    m_current = m_stage.get();
    m_stage->showStartScreen();
    // Play starts only from the start screen; if showing it led to another state, that state is
    // left alone.
    if (m_stage->state() == StageState::startScreen)
        m_stage->startPlay();
}

void StageRunner::playSound(const std::string& name, float volume, float pitch)
{
    // The bank exists only between init and shutdown; a sound asked for outside that time is
    // dropped.
    if (m_bank)
        m_bank->play(name, volume, pitch);
}

void StageRunner::addToRootGroup(SceneObject* object) { m_engine->getWindow()->addChild(object); }

void StageRunner::showPopup(ScreenLayout* popup, float)
{
    popup->setOpacity(1.0f);
    popup->setVisible(true);
    m_engine->getWindow()->addChild(popup);
}

void StageRunner::hidePopup(ScreenLayout* popup, float) { m_engine->getWindow()->removeChild(popup); }

void StageRunner::nextStage() { m_engine->quit(0); }

void StageRunner::endGame() { m_engine->quit(0); }
