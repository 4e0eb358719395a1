/*
 * Maps names to the pooled sounds it owns and plays them on request. A definition file reaches add
 * through SoundConfigHandler one sound at a time, and find is the lookup behind both add and play.
 * The hook for unknown names is shared by all banks.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/PooledSound.h"
#include "engine/audio/SoundConfigHandler.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/XmlReader.h"

namespace {

std::function<void(const std::string&)> g_unknownNameHook;

} // namespace

SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;

bool SoundBank::load(const std::string& path)
{
    SoundConfigHandler handler;
    handler.setSoundBank(this);
    return parseXmlFile(handler, path);
}

bool SoundBank::add(
    const std::string& name, const std::string& file, int count, float volume, float pitch, int category)
{
    // A repeated name keeps its first file, count and category, and returns true without touching
    // the sound system.
    if (PooledSound* sound = find(name)) {
        sound->setVolume(volume);
        sound->setPitch(pitch);
        return true;
    }
    SoundManager* system = Engine::soundSystem();
    if (!system || !system->loadSound(name, file))
        return false;
    // The source is loaded under this name beforehand, since the pooled sound is given the name
    // and not the file.
    m_sounds[name] = std::make_unique<PooledSound>(system, name, count, volume, pitch, category);
    return true;
}

PooledSound* SoundBank::find(const std::string& name)
{
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : it->second.get();
}

void SoundBank::play(const std::string& name, float volume, float pitch)
{
    if (PooledSound* sound = find(name))
        sound->play(volume, pitch);
    else if (g_unknownNameHook)
        g_unknownNameHook(name);
}

void SoundBank::setUnknownNameHook(std::function<void(const std::string& name)> hook)
{
    g_unknownNameHook = std::move(hook);
}
