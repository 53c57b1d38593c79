// Lifecycle runner. The Scene keeps three lists of behaviours: all of them (attach order), those awoken
// but not started, and those waiting for a ConstructionScope to close. Callbacks may create objects while
// a list is walked: walks go by index, and Update walks only the items present when the walk began, so
// new behaviours wait for the next frame. Destruction is only ever carried out in FlushDestroyed, so the
// raw pointers in these lists stay valid for a whole frame; the flush prunes them before deleting.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A timed destroy or wait counts as due this close to its moment, so float frame steps that sum to
// just under the target do not cost a whole extra frame.
constexpr double kDueTolerance = 1e-6;
// Each flush round destroys what the previous round's OnDestroy callbacks marked.
constexpr int kMaxFlushRounds = 16;

std::vector<Behaviour*> BehavioursOf(const GameObject& g) {
    std::vector<Behaviour*> out;
    for (const auto& c : g.GetAllComponents())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    return out;
}

// obj and the descendants that are active themselves: the part whose activeInHierarchy follows obj.
void CollectActiveSubtree(GameObject& obj, std::vector<Behaviour*>& out) {
    for (Behaviour* b : BehavioursOf(obj)) out.push_back(b);
    for (Transform* child : obj.transform().GetChildren())
        if (child->gameObject().activeSelf()) CollectActiveSubtree(child->gameObject(), out);
}

}  // namespace

template <class F> void Scene::Call(Behaviour& b, const char* callback, F&& f) {
    ownerWorld->Guard(&b.gameObject(), callback, std::forward<F>(f));
}

Scene::Scene(World& world) : ownerWorld(&world) {}

Scene::~Scene() {
    for (const auto& g : objects)
        ownerWorld->TellSystemsDestroyed(*g);
    // Children before parents, newest first, mirroring creation.
    while (!objects.empty()) objects.pop_back();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& g = *objects.back();
    // A new object has no behaviours yet, so linking it needs none of SetParent's activation work.
    Transform& t = g.transform();
    t.parentTransform = parent;
    t.Siblings().push_back(&t);
    ownerWorld->trace().Emit("object.created", {{"name", g.name()}});
    return g;
}

void Scene::Destroy(GameObject& obj, float delay) {
    if (delay > 0) {
        timedDestroys.push_back({Ref<GameObject>(obj), ownerWorld->time().time() + delay});
        return;
    }
    if (obj.pendingDestroy) return;
    obj.VisitSubtree(true, [](const GameObject& g) {
        const_cast<GameObject&>(g).pendingDestroy = true;
        return true;
    });
    destroyQueue.push_back(Ref<GameObject>(obj));
}

void Scene::Destroy(Component& component) { componentDestroyQueue.push_back(Ref<Component>(component)); }

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& g : objects)
        if (!g->destroyed() && g->activeInHierarchy() && g->name() == name) return g.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& g : objects)
        if (!g->destroyed() && g->activeInHierarchy() && g->CompareTag(tag)) return g.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& g : objects)
        if (!g->destroyed() && g->activeInHierarchy() && g->CompareTag(tag)) out.push_back(g.get());
    return out;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots) out.push_back(&t->gameObject());
    return out;
}

Scene::ConstructionScope::ConstructionScope(Scene& s) : scene(s) { ++scene.constructionDepth; }

Scene::ConstructionScope::~ConstructionScope() noexcept(false) {
    if (--scene.constructionDepth > 0) return;
    // An Awake may open a scope of its own; it must start from an empty list.
    std::vector<Ref<Behaviour>> batch;
    batch.swap(scene.pendingAwake);
    for (const Ref<Behaviour>& r : batch)
        if (Behaviour* b = r.Get(); b && !b->awoken && b->gameObject().activeInHierarchy())
            scene.AwakeBehaviour(*b);
}

void Scene::OnComponentAttached(GameObject& owner, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    behaviours.push_back(b);
    if (constructionDepth > 0)
        pendingAwake.push_back(Ref<Behaviour>(b));
    else if (owner.activeInHierarchy())
        AwakeBehaviour(*b);
}

void Scene::OnHierarchyActiveChanged(GameObject& obj, bool wasActiveInHierarchy) {
    const bool now = obj.activeInHierarchy();
    if (now && !wasActiveInHierarchy) ActivateSubtree(obj);
    if (!now && wasActiveInHierarchy) DeactivateSubtree(obj);
}

void Scene::OnBehaviourEnabledChanged(Behaviour& b) {
    if (!b.awoken) return;  // its Awake will deliver OnEnable
    if (b.isActiveAndEnabled()) EnableBehaviour(b);
    else DisableBehaviour(b);
}

void Scene::ActivateSubtree(GameObject& obj) {
    std::vector<Behaviour*> list;
    CollectActiveSubtree(obj, list);
    for (Behaviour* b : list) {
        // Earlier callbacks in this walk may have changed the hierarchy again.
        if (!b->gameObject().activeInHierarchy()) continue;
        if (b->awoken) EnableBehaviour(*b);
        else if (constructionDepth > 0) pendingAwake.push_back(Ref<Behaviour>(b));
        else AwakeBehaviour(*b);
    }
}

void Scene::DeactivateSubtree(GameObject& obj) {
    std::vector<Behaviour*> list;
    CollectActiveSubtree(obj, list);
    for (Behaviour* b : list)
        if (!b->gameObject().activeInHierarchy()) DisableBehaviour(*b);
}

void Scene::AwakeBehaviour(Behaviour& b) {
    b.awoken = true;
    startQueue.push_back(&b);
    Call(b, "Awake", [&] { b.Awake(); });
    // Awake may have deactivated the object or disabled the behaviour.
    if (b.isActiveAndEnabled()) EnableBehaviour(b);
}

void Scene::EnableBehaviour(Behaviour& b) {
    if (b.enableCalled || !b.isActiveAndEnabled()) return;
    b.enableCalled = true;
    Call(b, "OnEnable", [&] { b.OnEnable(); });
}

void Scene::DisableBehaviour(Behaviour& b) {
    if (!b.enableCalled) return;
    b.enableCalled = false;
    Call(b, "OnDisable", [&] { b.OnDisable(); });
}

void Scene::RunStarts() {
    if (startQueue.empty()) return;
    bool anyStarted = false;
    for (size_t i = 0; i < startQueue.size(); ++i) {  // grows when a Start creates objects
        Behaviour* b = startQueue[i];
        if (b->started || b->gameObject().destroyed() || !b->isActiveAndEnabled()) continue;
        b->started = true;
        anyStarted = true;
        Call(*b, "Start", [&] { b->Start(); });
    }
    if (anyStarted) std::erase_if(startQueue, [](Behaviour* b) { return b->started; });
}

void Scene::CallStarted(const char* callback, void (Behaviour::*method)()) {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b->started && !b->gameObject().destroyed() && b->isActiveAndEnabled())
            Call(*b, callback, [&] { (b->*method)(); });
    }
}

void Scene::RunFixedUpdates() {
    RunStarts();
    CallStarted("FixedUpdate", &Behaviour::FixedUpdate);
}

void Scene::RunStartsAndUpdates() {
    RunStarts();
    CallStarted("Update", &Behaviour::Update);
}

void Scene::RunDelayedDestroys() {
    if (timedDestroys.empty()) return;
    const double now = ownerWorld->time().time();
    std::vector<Ref<GameObject>> due;
    std::erase_if(timedDestroys, [&](const TimedDestroy& d) {
        if (!d.target) return true;
        if (now + kDueTolerance < d.at) return false;
        due.push_back(d.target);
        return true;
    });
    for (const Ref<GameObject>& r : due)
        if (GameObject* g = r.Get()) Destroy(*g);
}

void Scene::FlushDestroyed() {
    for (int round = 0; round < kMaxFlushRounds; ++round) {
        if (destroyQueue.empty() && componentDestroyQueue.empty()) return;
        std::vector<Ref<GameObject>> marked;
        marked.swap(destroyQueue);
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue);

        std::vector<GameObject*> doomed;
        for (const Ref<GameObject>& r : marked) {
            GameObject* g = r.Get();
            if (!g || g->removing) continue;
            g->VisitSubtree(true, [&](const GameObject& o) {
                auto& m = const_cast<GameObject&>(o);
                if (!m.removing) {
                    m.removing = m.pendingDestroy = true;
                    doomed.push_back(&m);
                }
                return true;
            });
        }
        DestroyCollected(doomed, components);
    }
    // What is still queued waits for the next frame.
    if (!destroyQueue.empty() || !componentDestroyQueue.empty())
        ownerWorld->log().Error("core", "destruction did not settle: OnDestroy callbacks keep destroying objects");
}

void Scene::DestroyCollected(std::vector<GameObject*>& doomed, std::vector<Ref<Component>>& components) {
    for (GameObject* g : doomed)
        for (Behaviour* b : BehavioursOf(*g)) {
            DisableBehaviour(*b);
            if (b->awoken) Call(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    std::vector<Component*> lone;  // components destroyed on their own, their object staying
    for (const Ref<Component>& r : components) {
        Component* c = r.Get();
        if (!c || c->gameObject().removing || std::find(lone.begin(), lone.end(), c) != lone.end()) continue;
        lone.push_back(c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            DisableBehaviour(*b);
            if (b->awoken) Call(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }

    for (GameObject* g : doomed) {
        ownerWorld->TellSystemsDestroyed(*g);
        ownerWorld->trace().Emit("object.destroyed", {{"name", g->name()}});
    }

    for (GameObject* g : doomed)
        for (Behaviour* b : BehavioursOf(*g)) b->dying = true;
    for (Component* c : lone)
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->dying = true;
    auto isDying = [](Behaviour* b) { return b->dying; };
    std::erase_if(behaviours, isDying);
    std::erase_if(startQueue, isDying);

    for (GameObject* g : doomed) {
        // A callback may have moved a surviving object under a dying one: it survives as a root.
        for (Transform* child : std::vector<Transform*>(g->transform().GetChildren()))
            if (!child->gameObject().removing) {
                child->Detach();
                roots.push_back(child);
            }
        g->transform().Detach();
    }
    for (Component* c : lone) {
        auto& list = c->gameObject().components;
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
    }
    std::erase_if(objects, [](const auto& g) { return g->removing; });
}

}  // namespace engine
