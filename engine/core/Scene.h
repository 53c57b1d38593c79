#pragma once
// The Scene owns every GameObject. Lifecycle: objects created inside a ConstructionScope (scene load,
// template instancing) get Awake when the scope closes, in creation order; otherwise AddComponent runs
// Awake at once. An object inactive in the hierarchy gets its Awake when it is first activated. Start
// runs before a behaviour's first FixedUpdate or Update. Destroy takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"

namespace engine {

class World;
class Behaviour;

class Scene {
public:
    explicit Scene(World& world);
    /// Tearing down runs no behaviour callbacks; systems are still told of every object.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    World& world() const { return *ownerWorld; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Marks obj and its subtree for destruction at the end of this frame, or after `delay` seconds of
    /// scaled time. Destroying twice is harmless. A marked object gets no further Start, Update or
    /// FixedUpdate; at the end of the frame its behaviours get OnDisable and OnDestroy.
    void Destroy(GameObject& obj, float delay = 0);
    void Destroy(Component& component);

    /// Active objects only, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& g : objects)
            if (!g->destroyed() && (includeInactive || g->activeInHierarchy()))
                if (T* c = g->GetComponent<T>()) return c;
        return nullptr;
    }
    /// Objects without a parent, in sibling order.
    std::vector<GameObject*> Roots() const;
    size_t objectCount() const { return objects.size(); }

    /// While one is open, Awake of new components waits until the outermost scope closes.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Scene& scene);
        ~ConstructionScope() noexcept(false);
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    private:
        Scene& scene;
    };

    // Driven by the World's frame loop.
    void RunFixedUpdates();     ///< pending Starts first, then every FixedUpdate
    void RunStartsAndUpdates();
    void RunDelayedDestroys();  ///< timed Destroy calls whose delay has passed
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    void OnComponentAttached(GameObject& owner, Component& component);
    void OnHierarchyActiveChanged(GameObject& obj, bool wasActiveInHierarchy);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void ActivateSubtree(GameObject& obj);    ///< Awake/OnEnable where due
    void DeactivateSubtree(GameObject& obj);  ///< OnDisable where due
    void AwakeBehaviour(Behaviour& b);        ///< Awake, then OnEnable if it is active and enabled
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RunStarts();
    /// `method` on every started, live, active and enabled behaviour; ones added meanwhile wait a pass.
    void CallStarted(const char* callback, void (Behaviour::*method)());
    void DestroyCollected(std::vector<GameObject*>& doomed, std::vector<Ref<Component>>& components);
    template <class F> void Call(Behaviour& b, const char* callback, F&& f);

    World* ownerWorld;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    std::vector<Transform*> roots;                     // parentless transforms, in sibling order
    // Every behaviour in attach order. Raw pointers are safe: deletion happens only in FlushDestroyed,
    // which prunes this list first.
    std::vector<Behaviour*> behaviours;
    std::vector<Behaviour*> startQueue;                // awoken but not started (disabled ones wait here)
    std::vector<Ref<Behaviour>> pendingAwake;          // attached while a ConstructionScope is open
    int constructionDepth = 0;
    struct TimedDestroy { Ref<GameObject> target; double at; };
    std::vector<TimedDestroy> timedDestroys;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
};

}  // namespace engine
