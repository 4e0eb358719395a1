// The engine's images by name, each entry holding one reference on its image.
// A purge at a stage's end keeps the images nothing else holds any more, put
// back as they were cached, for the next stage that shows them to find
// decoded, as long as all the images held fit in keptBytes; past that it
// drops those unused the longest first.
#pragma once

#include "engine/core/Surface.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class ImageCache {
public:
    // The most the images held may come to after a purge, unless those in
    // use take more: the images of the largest sample stage, the kelp
    // canyon, come to about 14 MB.
    static constexpr std::size_t keptBytes = std::size_t(32) << 20;

    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache() { releaseAll(); }

    // The image cached under name, or none.
    Surface* find(const std::string& name) const;
    // Caches an image under a name not cached yet, with a reference; the
    // image's pivot and alpha type are what a purge puts back.
    void insert(const std::string& name, Surface* image);
    // Puts back the images only the cache holds as they were cached, then
    // drops, those unused the longest first, as many as the bytes held
    // exceed keptBytes by.
    void purgeUnused();
    void releaseAll();

    std::size_t size() const { return m_entries.size(); }
    // The pixel bytes of the images held, four a pixel.
    std::size_t bytes() const { return m_bytes; }

private:
    struct Entry {
        Surface* image = nullptr;
        Pivot pivot;
        int alphaType = Surface::AlphaNone;
        std::uint8_t threshold = 0;
        std::size_t bytes = 0;
        // The number of purges up to the last that found it in use, or up
        // to its caching.
        std::uint64_t lastInUse = 0;
    };

    std::map<std::string, Entry> m_entries;
    std::uint64_t m_purges = 0;
    std::size_t m_bytes = 0;
};
