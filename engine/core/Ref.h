#pragma once
// Weak handles to engine objects. Everything that outlives a call holds a Ref, never a raw pointer:
// a destroyed object's Ref compares equal to nullptr.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

/// Process-wide slot table behind every Ref. Generations start at 1, so a zeroed Ref never matches.
class ObjectTable {
public:
    struct Handle { uint32_t slot = 0, generation = 0; };
    static Handle Add(Object* object);
    static void Remove(Handle handle);
    static Object* Find(Handle handle);
private:
    struct Entry { Object* object = nullptr; uint32_t generation = 0; };
    static std::vector<Entry>& Entries();
    static std::vector<uint32_t>& FreeSlots();
};

/// Base of GameObject and Component: gives each a slot in the table for its whole life.
class Object {
public:
    Object() : handle(ObjectTable::Add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ReleaseHandle(); }
    ObjectTable::Handle objectHandle() const { return handle; }
protected:
    /// Makes every Ref to this object null; a derived destructor calls it first so that no Ref
    /// reaches a half-destroyed object. Harmless when repeated.
    void ReleaseHandle();
private:
    ObjectTable::Handle handle;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { if (object) handle = object->objectHandle(); }
    Ref(T& object) : handle(object.objectHandle()) {}
    template <class U> requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : handle(other.handleValue()) {}

    /// The object, or nullptr once it has been destroyed. Valid until the end of the current call.
    T* Get() const { return static_cast<T*>(ObjectTable::Find(handle)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    ObjectTable::Handle handleValue() const { return handle; }
private:
    ObjectTable::Handle handle;
};

}  // namespace engine
