/*
 * Writes small JSON prefabs, materials and meshes into a temporary content folder, loads them
 * through a ResourceStore and checks the render components that Instantiate builds from them in a
 * test world. Valid files are followed to the end: the parsed fields, the shared assets, and what
 * playing, animating or tweening then does to the live components. Broken files are checked
 * through the AssetError text, which has to give the file and a JSON pointer to the faulty spot.
 * The kinds must be registered with the store before a load asks for them.
 */
#include "engine/render/RenderComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKind.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "tests/engine/assets/TempContent.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// One prefab that touches the component types under test. Some fields are left out on purpose for
// the checks: Spill has no length, the tint and startColor have no alpha, and the renderer of
// Hidden has no material, so the tests see what the loader fills in.
constexpr const char* kGlass = R"({ "name": "Glass",
  "components": [
    { "type": "MeshFilter", "mesh": "Cylinder" }, { "type": "MeshRenderer", "material": "Materials/Glass", "tint": "#ff8000" },
    { "type": "Animator", "controller": {
        "parameters": [ { "name": "Full", "type": "Bool" }, { "name": "Level", "type": "Int", "default": 2 } ],
        "layers": [ { "name": "Base",
                      "states": [ { "name": "BeerCupAnim", "length": 2 }, { "name": "Spill" } ],
                      "transitions": [ { "from": "BeerCupAnim", "to": "Spill", "parameter": "Full" } ] } ] } } ],
  "children": [
    { "name": "ConfVFX", "components": [
        { "type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 1.5,
          "burstCount": 20, "emissionRate": 0, "maxParticles": 50, "startColor": [0, 1, 0],
          "startSize": 0.2, "startSpeed": 3, "startLifetime": 0.8, "coneAngle": 40,
          "gravity": [0, -4, 0], "randomSeed": 9 } ] },
    { "name": "Camera", "components": [
        { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200 } ] },
    { "name": "Hidden", "components": [ { "type": "MeshFilter", "mesh": "Quad" }, { "type": "MeshRenderer", "enabled": false } ] } ] })";

class RenderComponentsTest : public ::testing::Test {
protected:
    // The store is built from the content folder's root, so files written later by a test are
    // found by paths relative to it, such as "Materials/Glass" for Materials/Glass.mat.json.
    RenderComponentsTest() : store(content.root()) {
        RegisterRenderComponents(registry);
        Template::RegisterKind(store, registry);
        Material::RegisterKind(store);
        world.AddSystem(std::make_unique<AnimationSystem>());
        // The outline width of 1 is the baseline that the sharing test expects to find unchanged
        // after it tweens one instance to 5.
        content.Write("Materials/Glass.mat.json", R"({ "floats": { "_OutlineWidth": 1 } })");
    }
    // Wraps the given component JSON in a prefab, loads it and returns the error text, or an empty
    // string if the load succeeds; the callers' substring checks then fail. Calls within a test
    // reuse one store and one path, so a failed load must not be remembered, or a later row would
    // get an earlier row's message. Exceptions other than AssetError pass through and fail the
    // test.
    std::string ErrorOf(const std::string& components) {
        content.Write("Prefabs/Bad.json", R"({ "name": "Bad", "components": [ )" + components + " ] }");
        try {
            store.Load<Template>("Prefabs/Bad");
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    // Declaration order matters: the store is constructed from content.root(), so content must
    // come first. Destruction runs backwards, so the world and its instances go before the store,
    // and the folder goes last.
    test::TempContent content;
    ComponentRegistry registry;
    ResourceStore store;
    test::TestWorld world;
};

TEST_F(RenderComponentsTest, AMeshFilterShowsALatheMeshLoadedByPath) {
    // Needed only for meshes loaded from files. The Glass prefab gets its Cylinder and Quad by
    // primitive name without this kind being registered.
    RegisterMeshKind(store);
    // The profile is a list of [radius, height] points turned around the axis: out along the
    // bottom to 0.5, up to height 1 and back to the axis, which makes a closed cylinder.
    content.Write("Meshes/Puck.mesh.json", R"({ "lathe": [[0, 0], [0.5, 0], [0.5, 1], [0, 1]], "segments": 6 })");
    content.Write("Prefabs/Puck.json", R"({ "name": "Puck", "components": [
        { "type": "MeshFilter", "sharedMesh": "Meshes/Puck" }, { "type": "MeshRenderer" } ] })");
    GameObject& puck = Instantiate(world, *store.Load<Template>("Prefabs/Puck"));
    const auto& mesh = puck.GetComponent<MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    // Pointer equality: the component holds the very mesh that the store hands out for this path,
    // not a copy of it.
    EXPECT_EQ(mesh, store.Load<TriangleMesh>("Meshes/Puck"));
    EXPECT_EQ(mesh->name, "Puck");
    // The two profile points off the axis give a ring of 6 vertices each, and the two on the axis
    // give one each: 14 in all.
    EXPECT_EQ(mesh->vertexCount(), 2 * 6 + 2);
}

TEST_F(RenderComponentsTest, BadMeshFilesNameTheFileAndTheFault) {
    RegisterMeshKind(store);
    // Each row pairs a whole mesh file with a fragment of the expected message. In the first row
    // the root itself is wrong, so its JSON pointer is empty and the two colons stand side by
    // side.
    const struct {
        const char* file;
        const char* fault;
    } cases[] = {
        {R"([1, 2])", "Meshes/Bad.mesh.json: : expected an object"},
        {R"({ "lathe": [[0, 0]] })", "/lathe: expected two or more"},
        {R"({ "lathe": [[0, 0], [-1, 1]] })", "/lathe/1: expected [radius, height]"},
        {R"({ "lathe": [[0, 0], [1, 1]], "segments": 7 })", "/segments: expected an even whole number"},
        {R"({ "segments": 8 })", "/lathe: missing"},
        {R"({ "lathe": [[0, 0], [1, 1]], "colour": 1 })", "/colour: unknown field"},
        {R"({ "lathe": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        content.Write("Meshes/Bad.mesh.json", c.file);
        // A new store for each row keeps anything the previous one held for Meshes/Bad from
        // answering this load, as the path stays the same while the file changes.
        ResourceStore fresh(content.root());
        RegisterMeshKind(fresh);
        try {
            fresh.Load<TriangleMesh>("Meshes/Bad");
            // Reached only if the bad file loaded. This failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.fault));
        }
    }
}

TEST_F(RenderComponentsTest, ATemplateConfiguresEveryRenderComponent) {
    content.Write("Prefabs/Glass.json", kGlass);
    auto glassTemplate = store.Load<Template>("Prefabs/Glass");
    ASSERT_NE(glassTemplate, nullptr);
    GameObject& glass = Instantiate(world, *glassTemplate);

    auto* renderer = glass.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh(), Primitives::Get(PrimitiveType::Cylinder));
    EXPECT_EQ(renderer->sharedMaterial(), store.Load<Material>("Materials/Glass"));
    // The hex pairs are scaled by 255: ff gives 1, 80 gives 128/255 and 00 gives 0. With no alpha
    // in the text, alpha becomes 1.
    EXPECT_EQ(renderer->tint, (Rgba{1, 128.0f / 255, 0, 1}));
    EXPECT_TRUE(renderer->enabled());
    auto* hidden = glass.transform().Find("Hidden")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_FALSE(hidden->enabled());
    EXPECT_EQ(hidden->mesh()->name, "Quad");
    // A renderer without a material field has no material to draw with, and that is not a load
    // error.
    EXPECT_EQ(hidden->renderMaterial(), nullptr);

    auto* animator = glass.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "BeerCupAnim");
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    EXPECT_EQ(animator->controller().layers[0].states[1].length, 1.0f);  // the default
    // The transition follows the parameter and does not wait for the state to end: one frame is
    // 1/60 s, far short of the 2 s length of BeerCupAnim.
    animator->SetBool("Full", true);
    world.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Spill");

    auto* vfx = glass.transform().Find("ConfVFX")->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(vfx, nullptr);
    EXPECT_FALSE(vfx->isPlaying());
    EXPECT_FALSE(vfx->looping);
    EXPECT_EQ(vfx->duration, 1.5f);
    EXPECT_EQ(vfx->maxParticles, 50);
    EXPECT_EQ(vfx->startColor, (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(vfx->gravity, (Vec3{0, -4, 0}));
    EXPECT_EQ(vfx->randomSeed, 9);
    // Play emits the burst within the call, before a frame runs. With an emission rate of 0 the
    // burst is the only source, and its 20 particles fit under the limit of 50.
    vfx->Play();
    ASSERT_EQ(vfx->particleCount(), 20);
    EXPECT_EQ(vfx->particles()[0].size, 0.2f);
    EXPECT_EQ(vfx->particles()[0].lifetime, 0.8f);

    auto* camera = glass.transform().Find("Camera")->gameObject().GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_EQ(camera->farClipPlane, 200.0f);
}

TEST_F(RenderComponentsTest, InstancesShareTheAssetAndTweenTheirOwnCopies) {
    content.Write("Prefabs/Glass.json", kGlass);
    auto glassTemplate = store.Load<Template>("Prefabs/Glass");
    GameObject& first = Instantiate(world, *glassTemplate);
    GameObject& second = Instantiate(world, *glassTemplate);
    auto* a = first.GetComponent<MeshRenderer>();
    auto* b = second.GetComponent<MeshRenderer>();
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // material() gives this renderer a copy of its own to change, while sharedMaterial() above is
    // the asset both instances point to. Tweening the shared one would change both.
    TweenSystem::In(world).MaterialFloat(first, a->material(), "_OutlineWidth", 5, 3);
    // Slightly longer than the 3 s tween, so the end value has been reached.
    world.Run(3.1);
    EXPECT_FLOAT_EQ(a->renderMaterial()->GetFloat("_OutlineWidth"), 5.0f);
    EXPECT_EQ(b->renderMaterial()->GetFloat("_OutlineWidth"), 1.0f);
    EXPECT_EQ(store.Load<Material>("Materials/Glass")->GetFloat("_OutlineWidth"), 1.0f);
}

TEST_F(RenderComponentsTest, BadFieldsAreLoadErrorsNamingFileAndPointer) {
    struct Case {
        const char* components;
        const char* message;
    };
    // Pointers count from zero and go down through the nested controller, so a fault deep in an
    // animator is still located exactly. Rows that give only a pointer leave the wording after it
    // open.
    const Case cases[] = {
        {R"({ "type": "MeshFilter", "mesh": "Teapot" })", "/components/0/mesh"},
        {R"({ "type": "MeshRenderer", "material": "Materials/Nope" })", "/components/0/material: not found"},
        {R"({ "type": "ParticleSystem", "burst": 3 })", "/components/0/burst: unknown field of ParticleSystem"},
        {R"({ "type": "Animator", "controller": { "layers": [ { "states": [ { "name": "A" } ],
              "transitions": [ { "to": "B", "parameter": "P" } ] } ] } })",
         "/components/0/controller/layers/0/transitions/0/to: no state \"B\" on this layer"},
        {R"({ "type": "Animator", "controller": { "parameters": [ { "name": "P", "type": "Vector" } ] } })",
         "/components/0/controller/parameters/0/type"},
        {R"({ "type": "Animator", "controller": { "layers": [ { "states": [] } ] } })",
         "/components/0/controller/layers/0/states: a layer needs at least one state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const std::string error = ErrorOf(c.components);
        // The message has to open the fault with the file's name as well, since a pointer alone
        // does not tell which prefab is wrong.
        EXPECT_THAT(error, HasSubstr(content.FileName("Prefabs/Bad.json") + ": "));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace engine
