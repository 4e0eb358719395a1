// Shared resources by name, each entry holding one reference on its value.
// Keys are exact byte strings: the same file named two ways is two entries.
#pragma once

#include <map>
#include <string>

template <class T> class ResourceCache {
public:
    ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    ~ResourceCache() { releaseAll(); }

    // The value cached under key, or none.
    T* find(const std::string& key) const
    {
        // Quirk: caches key exact paths
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : it->second;
    }

    // Caches value under a key not cached yet, with a reference.
    void insert(const std::string& key, T* value)
    {
        value->addRef();
        m_entries.emplace(key, value);
    }

    void releaseAll()
    {
        for (auto& entry : m_entries)
            entry.second->release();
        m_entries.clear();
    }

    std::size_t size() const { return m_entries.size(); }

private:
    std::map<std::string, T*> m_entries;
};
