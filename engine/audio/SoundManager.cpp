/*
 * Keeps the table of category volumes: each starts at 1.0 and is clamped to 0..1 when set, so
 * setting 1.5 stores 1.0.
 */
#include "engine/audio/SoundManager.h"

#include <algorithm>

SoundManager::SoundManager() { std::fill(std::begin(m_categoryVolumes), std::end(m_categoryVolumes), 1.0f); }

void SoundManager::setCategoryVolume(int index, float volume)
{
    if (index < 0 || index >= categoryCount)
        return;
    m_categoryVolumes[index] = std::clamp(volume, 0.0f, 1.0f);
}

float SoundManager::getCategoryVolume(int index)
{
    if (index < 0 || index >= categoryCount)
        return 1.0f;
    return m_categoryVolumes[index];
}
