#pragma once
// GPU copies of shared immutable resources (meshes, sprites), made once and found again by the
// resource's address. Each entry also holds a weak reference, so that a resource freed and another
// allocated at the same address is not mistaken for the old one, and so that Sweep can drop the copies
// of resources nobody holds any more.
#include <memory>
#include <unordered_map>
#include <utility>

namespace engine::gl {

template <class Resource, class Copy> class WeakCache {
public:
    /// The copy of `resource`, made by `make(const Resource&)` the first time.
    template <class Make> Copy& Get(const std::shared_ptr<const Resource>& resource, Make&& make) {
        auto it = entries.find(resource.get());
        if (it != entries.end() && SameOwner(it->second.source, resource)) return it->second.copy;
        if (it != entries.end()) entries.erase(it);
        return entries.emplace(resource.get(), Entry{resource, make(*resource)}).first->second.copy;
    }
    /// Drops the copies of resources that have been freed.
    void Sweep() {
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.source.expired() ? entries.erase(it) : std::next(it);
    }
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Resource> source;
        Copy copy;
    };
    static bool SameOwner(const std::weak_ptr<const Resource>& a, const std::shared_ptr<const Resource>& b) {
        return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
    }
    std::unordered_map<const Resource*, Entry> entries;
};

}  // namespace engine::gl
