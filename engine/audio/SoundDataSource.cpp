/*
 * Counts references as a list of handle identities, one entry per addReference, and lets the
 * source delete itself in free only when that list is empty; after a true result the pointer is
 * dead.
 */
#include "engine/audio/SoundDataSource.h"

#include <cstdio>

int SoundDataSource::addReference(int identity)
{
    m_references.push_back(identity);
    return static_cast<int>(m_references.size());
}

int SoundDataSource::removeReference(int identity)
{
    std::erase(m_references, identity);
    return static_cast<int>(m_references.size());
}

int SoundDataSource::getReferenceCount() { return static_cast<int>(m_references.size()); }

bool SoundDataSource::free()
{
    if (!m_references.empty()) {
        std::fprintf(stderr, "sound source still has %zu open references; not freed\n", m_references.size());
        return false;
    }
    delete this;
    return true;
}
