#include "engine/core/ImageCache.h"

#include <algorithm>
#include <vector>

Surface* ImageCache::find(const std::string& name) const
{
    // Quirk: caches key exact paths
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.image;
}

void ImageCache::insert(const std::string& name, Surface* image)
{
    image->addRef();
    Entry entry;
    entry.image = image;
    entry.pivot = image->getPivot();
    entry.alphaType = image->getAlphaType();
    entry.threshold = image->getAlphaThreshold();
    entry.bytes = std::size_t(image->getWidth()) * std::size_t(image->getHeight()) * 4;
    entry.lastInUse = m_purges;
    m_entries.emplace(name, entry);
    m_bytes += entry.bytes;
}

void ImageCache::purgeUnused()
{
    ++m_purges;
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        Entry& entry = it->second;
        if (entry.image->getRefCount() > 1) {
            entry.lastInUse = m_purges;
            continue;
        }
        // Mended: purge keeps decoded images
        // Whoever shows it next finds it as a fresh load would give it:
        // what its last users set on it goes.
        entry.image->setPivot(entry.pivot.x, entry.pivot.y);
        entry.image->setAlphaType(entry.alphaType, entry.threshold);
        unused.push_back(it);
    }
    // In key order within one age.
    std::stable_sort(unused.begin(), unused.end(),
        [](const auto& a, const auto& b) { return a->second.lastInUse < b->second.lastInUse; });
    for (auto it : unused) {
        if (m_bytes <= keptBytes)
            break;
        m_bytes -= it->second.bytes;
        it->second.image->release();
        m_entries.erase(it);
    }
}

void ImageCache::releaseAll()
{
    for (auto& entry : m_entries)
        entry.second.image->release();
    m_entries.clear();
    m_bytes = 0;
}
