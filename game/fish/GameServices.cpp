/*
 * Holds one global pointer to the installed services and forwards to it; with none installed,
 * lookups return null and sounds are dropped.
 */
#include "game/fish/GameServices.h"

namespace {

GameServices* g_installed = nullptr;

} // namespace

GameServices* gameServices() { return g_installed; }

void setGameServices(GameServices* services) { g_installed = services; }

StageServices* currentStage() { return g_installed ? g_installed->currentStage() : nullptr; }

void playSound(const std::string& name, float volume, float pitch)
{
    if (g_installed)
        g_installed->playSound(name, volume, pitch);
}
