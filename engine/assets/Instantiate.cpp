/*
 * Turns a template's flat list of object plans into live objects. Build makes the objects, then
 * their components, then runs the configure writers, while its callers hold the construction scope
 * and finish their own work before it closes. Entry i of the vector Build returns belongs to plan
 * i, which parent links and object references depend on.
 */
#include "engine/assets/Instantiate.h"

#include <fmt/format.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentType.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Creates objects()[first..] with their components, then configures them. The caller holds the
// construction scope. Objects whose parent is below `first` go under `parent`. Entries below `first` stay
// null: a scene's root is never created.
std::vector<GameObject*> Build(Scene& scene, const Template& source, size_t first, Transform* parent) {
    const auto& plans = source.objects();
    std::vector<GameObject*> objects(plans.size(), nullptr);
    for (size_t i = first; i < plans.size(); ++i) {
        const Template::ObjectPlan& plan = plans[i];
        // A parent has to come before its children in the list, or objects[plan.parent] would
        // still be null here.
        Transform* under = plan.parent == Template::kNoParent || plan.parent < first
                               ? parent
                               : &objects[plan.parent]->transform();
        GameObject& object = scene.CreateObject(plan.name, under);
        object.SetTag(plan.tag);
        object.SetActive(plan.active);
        object.transform().SetLocalPosition(plan.position);
        object.transform().SetLocalRotation(plan.rotation);
        object.transform().SetLocalScale(plan.scale);
        objects[i] = &object;
    }
    // Every component exists before any is configured, so that references to components resolve.
    std::vector<std::pair<const Template::ComponentPlan*, Component*>> components;
    for (size_t i = first; i < plans.size(); ++i)
        for (const Template::ComponentPlan& plan : plans[i].components)
            components.emplace_back(&plan, &plan.type->Create(*objects[i]));
    // Indices in a plan count from the root of the file it was written in, so the span starts at
    // its base: with base 4, index 2 reaches objects[6].
    for (auto [plan, component] : components)
        plan->configure(*component, std::span<GameObject* const>(objects).subspan(plan->base));
    return objects;
}

}  // namespace

GameObject& Instantiate(World& world, const Template& source, Transform* parent) {
    Scene::ConstructionScope scope(world.scene());
    return *Build(world.scene(), source, 0, parent)[0];
}

GameObject& Instantiate(World& world, const Template& source, Vec3 position, Quat rotation, Transform* parent) {
    Scene::ConstructionScope scope(world.scene());
    GameObject& root = *Build(world.scene(), source, 0, parent)[0];
    // Set after parenting, so the pose is a world pose whatever the parent, and inside the scope,
    // so Awake already sees it. The template's scale is kept.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

std::vector<GameObject*> LoadScene(World& world, ResourceStore& store, std::string_view path) {
    auto scene = store.Load<Template>(path);
    if (!scene) throw AssetError(fmt::format("{}: scene not found", store.FileName<Template>(path)));
    // Checked before anything is created, so a rejected file leaves the scene as it was. The
    // root's name is accepted but goes unused.
    const Template::ObjectPlan& root = scene->objects()[0];
    if (!root.components.empty() || root.tag != "Untagged" || !root.active || !(root.position == Vec3{}) ||
        !(root.rotation == Quat{}) || !(root.scale == Vec3{1, 1, 1}))
        throw AssetError(fmt::format("{}: a scene's root holds only \"name\" and \"children\"", scene->fileName()));

    std::vector<GameObject*> roots;
    Scene::ConstructionScope scope(world.scene());
    std::vector<GameObject*> objects = Build(world.scene(), *scene, 1, nullptr);
    // Only direct children of the skipped root have parent 0; deeper objects hang under these and
    // are not returned.
    for (size_t i = 1; i < objects.size(); ++i)
        if (scene->objects()[i].parent == 0) roots.push_back(objects[i]);
    return roots;
}

}  // namespace engine
