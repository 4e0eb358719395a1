// The screen-saver modes: the saver switches of the command line, the
// installation in the registry, the selection dialog, and the saver run's
// start from the loading splash to its stage.
#include "game/flow/app/GameApp.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Window.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/flow/saver/SaverSelectDialog.h"
#include "game/flow/stage/StageMgr.h"
#include "host/ChoiceBox.h"
#include "host/Files.h"
#include "host/MessageBoxService.h"
#include "host/PrintableText.h"
#include "host/ProcessService.h"
#include "host/Registry.h"
#include "host/Services.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

LaunchMode GameApp::launchModeOf(const std::string& line)
{
    std::size_t at = 0;
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        at = close == std::string::npos ? line.size() : close + 1;
    } else {
        const std::size_t blank = line.find(' ');
        at = blank == std::string::npos ? line.size() : blank + 1;
    }
    auto next = [&] { return at < line.size() ? line[at] : '\0'; };
    while (next() == ' ')
        ++at;
    if (next() == '-' || next() == '/')
        ++at;
    switch (next()) {
    case 'S':
    case 's':
        return LaunchMode::runSaver;
    case 'C':
    case 'c':
        // The parent window's number is skipped as digits, never converted.
        ++at;
        while (next() == ' ' || next() == ':')
            ++at;
        while (next() >= '0' && next() <= '9')
            ++at;
        return LaunchMode::configureSaver;
    case 'P':
    case 'p':
    case 'L':
    case 'l':
        return LaunchMode::previewSaver;
    default:
        return LaunchMode::game;
    }
}

void GameApp::parseCommandLine() { m_launchMode = launchModeOf(host::services().commandLine); }

void GameApp::failSaverInstall()
{
    if (host::MessageBoxService* box = host::services().messageBox)
        box->showError(saverCaption, notInstalledText);
    host::exitProcess(0);
}

void GameApp::readInstallPath()
{
    host::Registry* registry = host::services().registry;
    const std::optional<std::string> key = registry ? registry->read() : std::nullopt;
    if (!key)
        failSaverInstall();
    // The system's buffer holds 256 bytes with the terminating zero.
    const std::optional<std::string> path = host::registryString(*key, installPathValue, 256);
    if (!path) {
        // Mended: unusable install folder said
        // The box says only that the installation is broken; what the
        // registry named, and why it is no folder to run in, goes here.
        if (const std::optional<std::string> whole = host::registryString(*key, installPathValue, SIZE_MAX))
            host::tellOnStderr(std::string(installPathValue) + " \"" + *whole
                + "\": 256 bytes or longer; the screen saver cannot run there");
        else
            host::tellOnStderr(std::string(installPathValue)
                + ": not in the registry; the screen saver has no folder to run in");
        failSaverInstall();
    }
    // Mended: install path holding a NUL refused
    // The folder is entered by the bytes before a NUL, so such a path ran
    // the saver in a folder other than the one the registry names.
    if (path->find('\0') != std::string::npos) {
        host::tellOnStderr(std::string(installPathValue) + " \"" + *path
            + "\": holds a NUL byte; the screen saver cannot run there");
        failSaverInstall();
    }
    // Four bytes read into an int: above 2^31 - 1 they are negative.
    const std::optional<std::uint32_t> choice = host::registryNumber(*key, saverSelectValue);
    m_saverChoice = choice ? static_cast<int>(*choice) : 0;
    if (m_saverChoice < 0 || m_saverChoice > 5)
        m_saverChoice = 0;
    // Mended: unusable install folder stops the saver
    // A folder that cannot be entered would leave the saver reading and
    // writing the files of whatever folder it started in.
    if (!host::setWorkingFolder(*path)) {
        const std::string why = std::strerror(errno);
        host::tellOnStderr(std::string(installPathValue) + " \"" + *path + "\": " + why
            + "; the screen saver cannot run there");
        failSaverInstall();
    }
}

void GameApp::writeSaverSelect(int index)
{
    host::Registry* registry = host::services().registry;
    const std::optional<std::string> key = registry ? registry->read() : std::nullopt;
    if (!key)
        failSaverInstall();
    if (registry->write(host::withRegistryValue(*key, saverSelectValue, std::to_string(index))))
        return;
    // Mended: failed saves said
    // The installation is fine: what failed is the write.
    if (host::MessageBoxService* box = host::services().messageBox)
        box->showError(saverCaption, choiceNotSavedText);
    host::exitProcess(0);
}

void GameApp::loadSaverManifest()
{
    // A missing saver manifest lists no saver.
    std::FILE* file = host::openFile(gamefiles::saverManifest, "rb");
    if (!file)
        return;
    std::fclose(file);
    m_stages.loadManifest(gamefiles::saverManifest);
}

void GameApp::configureSaverRun(AppConfig& config)
{
    m_options.load(gamefiles::options);
    config = AppConfig { "Quillop Zorvin", 5, 30, 640, 480, m_options.fullScreen };
    loadSaverManifest();
    // Decided: a saver run without savers stops
    // Without a saver there is nothing to run; nothing has been written.
    if (stageCount() == 0)
        failSaverInstall();
    if (m_saverChoice >= stageCount())
        m_saverChoice = 0;
    // Read so that the shutdown writes back what was read.
    m_normalTable.load(gamefiles::normalScores);
    m_timedTable.load(gamefiles::timedScores);
    m_foodBank.load(gamefiles::foodBank);
    config.fullScreen = true;
}

void GameApp::configureSaverDialog()
{
    m_options.load(gamefiles::options);
    // Quirk: saver configuration creates the food bank
    m_foodBank.load(gamefiles::foodBank);
    loadSaverManifest();
    saverSelectDialogProc();
    host::exitProcess(0);
}

void GameApp::saverSelectDialogProc()
{
    SaverSelectDialog dialog(m_stages, m_foodBank);
    host::ChoicePresenter* choices = host::services().choices;
    const std::optional<int> picked = choices ? choices->choose(dialog.box()) : std::nullopt;
    // A dialog that cannot be shown is ignored.
    if (!picked)
        return;
    dialog.answer(*picked);
    writeSaverSelect(dialog.doneChoice());
}

void GameApp::initSaver()
{
    m_saverLoadingWindow = new FadeContainer;
    engine::RefPtr<ImageSprite> splash = new ImageSprite(m_engine->getImage(gamefiles::developerSplash));
    m_saverLoadingWindow->addChild(splash.get());
    engine::RefPtr<TextLabel> loading = new TextLabel;
    loading->setFont(gamefiles::infoFont);
    loading->setHAlign(1);
    loading->setPosition(320.0f, 320.0f);
    loading->setText(" Loading Screen Saver");
    m_saverLoadingWindow->addChild(loading.get());
    m_engine->getWindow()->addChild(m_saverLoadingWindow.get());
    m_state = GameAppState::saverStarting;
}

void GameApp::updateSaverStart()
{
    m_saverStageInfo = stageAt(m_saverChoice);
    m_gameStage = new StageMgr(*this);
    loadGlobalSounds();
    m_gameStage->setStageInfo(m_saverStageInfo);
    m_gameStage->beginLoad(stageFolder(m_saverStageInfo.path));
    m_state = GameAppState::saverLoading;
}

void GameApp::updateSaverLoad(UpdateContext& context)
{
    // One load step a frame, outside the scene.
    m_gameStage->update(context);
    if (!m_gameStage->isLoaded())
        return;
    m_gameStage->init();
    m_gameStage->showStartScreen();
    // After the stage's play has set the master volume to 1.
    if (SoundManager* sound = Engine::soundSystem())
        sound->setMasterVolume(0.0f);
    m_saverLoadingWindow->fade(false, 1.0f, 1.0f, true);
    m_state = GameAppState::saverRunning;
}
