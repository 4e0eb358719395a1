/*
 * Keeps the sound sources by name and a list of the handles made on them. The load methods open a
 * source under a name, createHandle makes a handle on it, and updateAll and stopAll walk the
 * handles. This object deletes its sources, but handles are only listed here until removeHandle
 * takes them out. createSoundSystem makes the object and publishes it through instance().
 */
#include "engine/audio/SimpleSoundDX.h"

#include "engine/audio/FileStream.h"
#include "engine/audio/SoundHandleDX.h"
#include "engine/audio/StaticSoundHandleDX.h"
#include "engine/audio/WaveBufferSource.h"
#include "host/Services.h"

#include <algorithm>

namespace {
SimpleSoundDX* g_instance = nullptr;
}

SoundManager* createSoundSystem()
{
    auto* system = new SimpleSoundDX(host::services().audio);
    if (!system->init()) {
        delete system;
        g_instance = nullptr;
        return nullptr;
    }
    g_instance = system;
    return system;
}

SimpleSoundDX::SimpleSoundDX(host::AudioDevice* device)
    : m_device(device)
{
}

SimpleSoundDX::~SimpleSoundDX()
{
    // Only the published object clears the pointer, so deleting another one leaves instance() as
    // it was.
    if (g_instance == this)
        g_instance = nullptr;
    for (auto& entry : m_sources)
        delete entry.second;
}

bool SimpleSoundDX::init()
{
    if (!m_device)
        return false;
    m_masterVolume = 1.0f;
    return true;
}

SimpleSoundDX* SimpleSoundDX::instance() { return g_instance; }

// Takes over source and deletes it if it cannot be opened. The name must be free, as both callers
// check, because storing overwrites an entry without deleting its old source.
bool SimpleSoundDX::addSource(const std::string& name, SoundDataSource* source, const std::string& file)
{
    if (!source->open(file)) {
        delete source;
        return false;
    }
    m_sources[name] = source;
    return true;
}

bool SimpleSoundDX::loadSound(const std::string& name, const std::string& file)
{
    if (m_sources.count(name))
        return true;
    return addSource(name, new WaveBufferSource, file);
}

bool SimpleSoundDX::loadStreamingSound(const std::string& name, const std::string& file)
{
    if (m_sources.count(name))
        return true;
    return addSource(name, new FileStream, file);
}

SoundDataSource* SimpleSoundDX::findSource(const std::string& name)
{
    auto it = m_sources.find(name);
    return it == m_sources.end() ? nullptr : it->second;
}

void SimpleSoundDX::unloadUnused()
{
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        // A source goes only when its reference count is 0 and free() returns true. erase gives
        // the next entry, since the erased iterator is no longer valid.
        if (it->second->getReferenceCount() == 0 && it->second->free())
            it = m_sources.erase(it);
        else
            ++it;
    }
}

void SimpleSoundDX::unloadSound(const std::string& name)
{
    auto it = m_sources.find(name);
    if (it != m_sources.end() && it->second->getReferenceCount() == 0 && it->second->free())
        m_sources.erase(it);
}

SoundHandle* SimpleSoundDX::createHandle(const std::string& name, bool softwareBuffer, int category)
{
    SoundDataSource* source = findSource(name);
    if (!source)
        return nullptr;
    // A source of exactly 2 seconds still gets the static handle; only a longer one gets
    // SoundHandleDX.
    SoundHandleDX* handle = source->getDuration() > 2.0f ? new SoundHandleDX : new StaticSoundHandleDX;
    if (!handle->open(name, softwareBuffer)) {
        handle->release();
        return nullptr;
    }
    m_handles.push_back(handle);
    handle->setCategory(category);
    return handle;
}

void SimpleSoundDX::setMasterVolume(float volume) { m_masterVolume = std::clamp(volume, 0.0f, 1.0f); }

bool SimpleSoundDX::isLive(SoundHandleDX* handle) const
{
    // Compares addresses without touching the handle, so it can be asked about one that is already
    // gone.
    return std::find(m_handles.begin(), m_handles.end(), handle) != m_handles.end();
}

void SimpleSoundDX::stopAll()
{
    // Mended: released handles are skipped
    std::vector<SoundHandleDX*> handles = m_handles;
    for (SoundHandleDX* h : handles) {
        if (isLive(h))
            h->stop();
    }
}

void SimpleSoundDX::updateAll(int milliseconds)
{
    // Mended: released handles are skipped
    std::vector<SoundHandleDX*> handles = m_handles;
    // The loop walks a copy, so m_handles may change during an update; a handle added meanwhile
    // waits for the next pass.
    for (SoundHandleDX* h : handles) {
        if (isLive(h))
            h->update(milliseconds);
    }
}

void SimpleSoundDX::removeHandle(SoundHandleDX* handle)
{
    auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it != m_handles.end())
        m_handles.erase(it);
}
