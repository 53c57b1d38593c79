/*
 * Maps slot and generation pairs to live objects and recycles the slots. Removal empties an entry
 * and raises its generation before the slot is queued for reuse, so old handles stop matching:
 * after {3, 1} is removed, the next Add returns {3, 2}.
 */
#include "engine/core/Ref.h"

namespace engine {

std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
    // Built on first use, so objects constructed during static initialisation can already
    // register.
    static std::vector<Entry> entries;
    return entries;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}

ObjectTable::Handle ObjectTable::Add(Object* object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({nullptr, 1});
    }
    entries[slot].object = object;
    return {slot, entries[slot].generation};
}

void ObjectTable::Remove(Handle handle) {
    auto& entries = Entries();
    if (handle.generation == 0 || handle.slot >= entries.size()) return;
    Entry& e = entries[handle.slot];
    // A stale handle stops here, so a repeated removal cannot queue one slot twice.
    if (e.generation != handle.generation) return;
    e.object = nullptr;
    // Skip 0 on wrap-around: a zeroed handle must never match a live slot.
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    FreeSlots().push_back(handle.slot);
}

Object* ObjectTable::Find(Handle handle) {
    auto& entries = Entries();
    if (handle.slot >= entries.size()) return nullptr;
    const Entry& e = entries[handle.slot];
    return e.generation == handle.generation ? e.object : nullptr;
}

void Object::ReleaseHandle() {
    ObjectTable::Remove(handle);
    handle = {};
}

}  // namespace engine
