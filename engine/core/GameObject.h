#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A named, tagged object in a Scene with a Transform and an ordered list of components.
/// Created and destroyed only through its Scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string value) { objectTag = std::move(value); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    /// Runs OnEnable/OnDisable (and a first Awake) on the behaviours of this subtree as needed.
    void SetActive(bool value);

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    Scene& scene() const { return *ownerScene; }
    World& world() const;
    /// True from the Destroy call (on it or an ancestor) until it is deleted at the end of the frame.
    bool destroyed() const { return pendingDestroy; }

    /// Adds a component; Awake runs now if the object is active and no construction scope is open.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &ownTransform; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

    /// Visits this object and its descendants depth-first; the visitor returns false to stop.
    template <class F> void VisitSubtree(bool includeInactive, F&& visit) const {
        VisitImpl(includeInactive, visit);
    }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    template <class F> bool VisitImpl(bool includeInactive, F& visit) const {
        if (!includeInactive && !active) return true;
        if (!visit(*this)) return false;
        for (Transform* child : ownTransform.GetChildren())
            if (!child->gameObject().VisitImpl(includeInactive, visit)) return false;
        return true;
    }

    Scene* ownerScene;
    std::string objectName;
    std::string objectTag = "Untagged";
    bool active = true;
    bool pendingDestroy = false;  // Destroy was called on it or an ancestor
    bool removing = false;        // collected by the Scene's flush that is deleting it
    Transform ownTransform{*this};
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
