/*
 * Puts itself in the global game services on construction and restores the previous holder on
 * destruction, so overlapping fakes must be destroyed in reverse order of creation.
 */
#include "support/FakeGameServices.h"

FakeGameServices::FakeGameServices(StageServices* stage)
    : stage(stage)
    , m_previous(gameServices())
{
    setGameServices(this);
}

FakeGameServices::~FakeGameServices() { setGameServices(m_previous); }

void FakeGameServices::playSound(const std::string& name, float volume, float pitch)
{
    sounds.push_back({ name, volume, pitch });
}

std::vector<std::string> FakeGameServices::soundNames() const
{
    std::vector<std::string> names;
    for (const Sound& sound : sounds)
        names.push_back(sound.name);
    return names;
}
