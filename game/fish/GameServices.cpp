#include "game/fish/GameServices.h"

namespace {

GameServices* installed = nullptr;

} // namespace

GameServices* gameServices() { return installed; }

void setGameServices(GameServices* services) { installed = services; }

StageServices* currentStage() { return installed ? installed->currentStage() : nullptr; }

void playSound(const std::string& name, float volume, float pitch)
{
    if (installed)
        installed->playSound(name, volume, pitch);
}
