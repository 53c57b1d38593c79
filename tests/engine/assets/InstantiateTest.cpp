/*
 * Checks how JSON templates become live objects in a world: order of Awake calls, field values,
 * references between objects, poses, and scenes. Each test writes its content files first, loads
 * them through the store, instantiates the result and then inspects the objects. Recorder
 * components report their Awake calls through a static pointer to the fixture's log, which lets a
 * test compare the exact sequence of calls.
 */
#include "engine/assets/Instantiate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "tests/engine/assets/TempContent.h"
#include "tests/engine/assets/TestComponents.h"

namespace engine {
namespace {

using test::Heading;
using test::Probe;
using test::Recorder;
using test::TempContent;
using ::testing::ElementsAre;

// Member order matters here: content is built before store, which takes its root folder, and the
// types and resource kinds are registered before a test body loads anything. Recorder::log is
// shared by all recorders, so the destructor clears it while the vector it points to still exists;
// members are destroyed only after the destructor's body, and log goes before world.
class InstantiateTest : public ::testing::Test {
protected:
    InstantiateTest() : store(content.root()) {
        test::RegisterTestTypes(registry);
        Template::RegisterKind(store, registry);
        TextAsset::RegisterKind(store);
        world.log().SetEcho(false);
        Recorder::log = &log;
    }
    ~InstantiateTest() override { Recorder::log = nullptr; }

    // Returns a reference, so the shared pointer is kept in held to make the template outlive the
    // call. A missing template throws, which ends the test at once instead of dereferencing null.
    const Template& Load(const std::string& path) {
        auto t = store.Load<Template>(path);
        if (!t) throw std::runtime_error("test template missing: " + path);
        held.push_back(t);
        return *t;
    }
    static GameObject& Child(GameObject& parent, std::string_view path) {
        Transform* t = parent.transform().Find(path);
        if (!t) throw std::runtime_error("no child " + std::string(path));
        return t->gameObject();
    }

    TempContent content;
    ComponentRegistry registry;
    ResourceStore store;
    World world;
    std::vector<std::string> log;
    std::vector<std::shared_ptr<const Template>> held;
};

// The peers cover three kinds of path, all read from the template's root: "B" names an object
// created later, "A/A1" goes down two levels, and the empty path means the root itself.
TEST_F(InstantiateTest, AwakeRunsForTheWholeTreeInCreationOrderInsideTheCall) {
    content.Write("Prefabs/Tree.json", R"({ "name": "Root",
        "components": [ { "type": "Recorder", "peer": "B" } ],
        "children": [
          { "name": "A", "components": [ { "type": "Recorder" } ],
            "children": [ { "name": "A1", "components": [ { "type": "Recorder", "peer": "" } ] } ] },
          { "name": "Off", "active": false, "components": [ { "type": "Recorder" } ] },
          { "name": "B", "components": [ { "type": "Recorder", "peer": "A/A1" } ] } ] })");
    const Template& tree = Load("Prefabs/Tree");
    // Loading a template must not wake anything; only Instantiate does.
    EXPECT_TRUE(log.empty());
    GameObject& root = Instantiate(world, tree);
    // References are resolved before the first Awake, also forward ones; the inactive object sleeps.
    EXPECT_THAT(log, ElementsAre("Root:Awake peer=B", "A:Awake", "A1:Awake peer=Root", "B:Awake peer=A1"));
    EXPECT_EQ(root.name(), "Root");
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_FALSE(Child(root, "Off").activeSelf());
    // Root, A, A1, Off and B: the inactive object is created and counted although its Awake does
    // not run.
    EXPECT_EQ(world.scene().objectCount(), 5u);
}

// One Probe takes a value for each field type, then each is read back. The child exists so that
// object and component references have something to point at.
TEST_F(InstantiateTest, FieldsOfEveryKindAreSet) {
    content.Write("Sfx/Pop.txt", "pop");
    content.Write("Util/Note.txt", "note");
    content.Write("Prefabs/Probe.json", R"({ "components": [ { "type": "Probe",
        "flag": true, "count": -4, "speed": 2.5, "label": "hello", "point": [1, 2], "offset": [3, 4, 5],
        "colour": "#ff800040", "heading": "Left", "numbers": [3, 1, 2], "words": ["a", ""],
        "sounds": [ { "clipName": "Pop", "audioClip": "Sfx/Pop", "clipVolume": 0.5 }, { "randomizePitch": true } ],
        "single": { "clipName": "Solo" }, "text": "Util/Note", "target": "Child", "recorder": "Child",
        "targets": ["Child", "", null], "whole": 5, "word": "hey" } ],
        "children": [ { "name": "Child", "components": [ { "type": "Recorder" } ] } ] })");
    GameObject& root = Instantiate(world, Load("Prefabs/Probe"));
    // ASSERT stops the test here, since the checks below dereference p.
    auto* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -4);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->point, (Vec2{1, 2}));
    EXPECT_EQ(p->offset, (Vec3{3, 4, 5}));
    // Colour bytes are divided by 255 in the order red, green, blue, alpha: ff is 1, 80 is 128 /
    // 255, 00 is 0 and 40 is 64 / 255.
    EXPECT_EQ(p->colour, (Rgba{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_EQ(p->heading, Heading::Left);
    EXPECT_THAT(p->numbers, ElementsAre(3, 1, 2));
    EXPECT_THAT(p->words, ElementsAre("a", ""));

    ASSERT_EQ(p->sounds.size(), 2u);
    EXPECT_EQ(p->sounds[0].clipName, "Pop");
    // Loading the path again must give the same asset that the field holds, so this also relies on
    // the store sharing one asset per path.
    EXPECT_EQ(p->sounds[0].audioClip, store.Load<TextAsset>("Sfx/Pop"));
    EXPECT_EQ(p->sounds[0].clipVolume, 0.5f);
    EXPECT_FALSE(p->sounds[0].randomizePitch);
    // Fields a record leaves out keep the values the type starts with.
    EXPECT_EQ(p->sounds[1].clipName, "SFX Name");
    EXPECT_EQ(p->sounds[1].audioClip, nullptr);
    EXPECT_EQ(p->sounds[1].clipVolume, 1.0f);
    EXPECT_TRUE(p->sounds[1].randomizePitch);
    EXPECT_EQ(p->single.clipName, "Solo");

    EXPECT_EQ(p->text->text, "note");
    GameObject& child = Child(root, "Child");
    EXPECT_EQ(p->target.Get(), &child);
    // The same path "Child" serves both fields: target takes the object, recorder the component of
    // its type on that object.
    EXPECT_EQ(p->recorder.Get(), child.GetComponent<Recorder>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), &child);
    // In a list of references the empty string still means the root, while null leaves an empty
    // reference and keeps its place, so the size stays three.
    EXPECT_EQ(p->targets[1].Get(), &root);
    EXPECT_EQ(p->targets[2], nullptr);
    // Through setters.
    EXPECT_EQ(p->half, 2.5f);
    // The JSON sets "whole" to 5 and "word" to "hey"; what is read back is half of the one and the
    // other with "!" added, which shows that the setters ran.
    EXPECT_EQ(p->shout, "hey!");
}

// An explicit null for "text" is accepted and gives a null asset; the other fields are absent from
// the file and must keep the component's own defaults.
TEST_F(InstantiateTest, UnsetFieldsKeepTheirStartValues) {
    content.Write("Prefabs/Plain.json", R"({ "components": [ { "type": "Probe", "text": null } ] })");
    auto* p = Instantiate(world, Load("Prefabs/Plain")).GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->speed, 7.0f);
    EXPECT_EQ(p->label, "none");
    EXPECT_EQ(p->text, nullptr);
    EXPECT_EQ(p->target, nullptr);
}

// Level nests Glass twice and is itself instantiated twice, so four Trigger objects share one
// name. A path written in Glass starts at that Glass, while one written in Level starts at the
// Level root, which is how Glass1 can reach "Glass2/Trigger".
TEST_F(InstantiateTest, ReferencesStayInsideTheirOwnInstance) {
    content.Write("Prefabs/Glass.json", R"({ "name": "Glass",
        "components": [ { "type": "Probe", "target": "Trigger" } ],
        "children": [ { "name": "Trigger", "components": [ { "type": "Recorder" } ] } ] })");
    content.Write("Prefabs/Level.json", R"({ "name": "Level1", "children": [
        { "template": "Prefabs/Glass", "name": "Glass1", "transform": { "position": [7, -0.6, 3] },
          "components": [ { "type": "Probe", "recorder": "Glass2/Trigger", "label": "added" } ] },
        { "template": "Prefabs/Glass", "name": "Glass2" } ] })");
    const Template& level = Load("Prefabs/Level");
    GameObject& first = Instantiate(world, level);
    GameObject& second = Instantiate(world, level);

    for (GameObject* root : {&first, &second}) {
        GameObject& glass1 = Child(*root, "Glass1");
        GameObject& glass2 = Child(*root, "Glass2");
        auto probes = glass1.GetComponents<Probe>();
        // Components listed beside "template" are added to those of the template, not merged with
        // them, even for the same type. The template's own Probe comes first, the added one
        // second.
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[0]->target.Get(), &Child(glass1, "Trigger"));
        EXPECT_EQ(probes[1]->label, "added");
        EXPECT_EQ(probes[1]->recorder.Get(), Child(glass2, "Trigger").GetComponent<Recorder>());
        EXPECT_EQ(glass2.GetComponent<Probe>()->target.Get(), &Child(glass2, "Trigger"));
        EXPECT_EQ(glass1.transform().localPosition(), (Vec3{7, -0.6f, 3}));
    }
}

// Without a pose the template's position is used relative to the parent; with one, the position
// and rotation given are in world space and replace the template's.
TEST_F(InstantiateTest, APoseIsInWorldSpaceAndTheTemplateScaleStays) {
    content.Write("Prefabs/Ball.json", R"({ "transform": { "position": [5, 5, 5], "scale": [2, 2, 2] } })");
    const Template& ball = Load("Prefabs/Ball");
    GameObject& board = world.scene().CreateObject("Board");
    board.transform().SetLocalPosition({10, 0, 0});

    GameObject& kept = Instantiate(world, ball, &board.transform());
    EXPECT_EQ(kept.transform().parent(), &board.transform());
    EXPECT_EQ(kept.transform().localPosition(), (Vec3{5, 5, 5}));

    GameObject& placed = Instantiate(world, ball, Vec3{1, 1, 0}, Quat::Euler({0, 90, 0}), &board.transform());
    EXPECT_EQ(placed.transform().parent(), &board.transform());
    EXPECT_NEAR(placed.transform().position().x, 1, 1e-5f);
    // The board stands at x = 10, so world x = 1 becomes local x = 1 - 10 = -9.
    EXPECT_NEAR(placed.transform().localPosition().x, -9, 1e-5f);
    EXPECT_NEAR(placed.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(placed.transform().localScale(), (Vec3{2, 2, 2}));
}

// The scene's root only groups its children and does not become an object, hence three objects and
// not four. Paths still start from it, so "Board/Tile" leads from one root object into another.
TEST_F(InstantiateTest, ASceneMakesItsRootsChildrenIntoRootObjects) {
    content.Write("Scenes/Game.json", R"({ "name": "Game", "children": [
        { "name": "Managers", "components": [ { "type": "Recorder", "peer": "Board/Tile" } ] },
        { "name": "Board", "children": [ { "name": "Tile", "components": [ { "type": "Recorder" } ] } ] } ] })");
    std::vector<GameObject*> roots = LoadScene(world, store, "Scenes/Game");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Managers");
    EXPECT_EQ(roots[1]->name(), "Board");
    EXPECT_EQ(roots[1]->transform().parent(), nullptr);
    EXPECT_EQ(world.scene().objectCount(), 3u);
    EXPECT_THAT(log, ElementsAre("Managers:Awake peer=Tile", "Tile:Awake"));
}

// Busy puts a component on the scene's root and Moved a transform, while the file for Nope is not
// written at all. Each message must begin with the file's name.
TEST_F(InstantiateTest, ASceneThatIsMissingOrWhoseRootIsAnObjectIsAnError) {
    content.Write("Scenes/Busy.json", R"({ "components": [ { "type": "Recorder" } ], "children": [ {} ] })");
    content.Write("Scenes/Moved.json", R"({ "transform": { "position": [0, 1, 0] } })");
    struct Case {
        const char* path;
        std::string message;
    };
    const Case cases[] = {
        {"Scenes/Busy", content.FileName("Scenes/Busy.json") + ": a scene's root holds only \"name\" and \"children\""},
        {"Scenes/Moved", content.FileName("Scenes/Moved.json") + ": a scene's root holds only \"name\" and \"children\""},
        {"Scenes/Nope", content.FileName("Scenes/Nope.json") + ": scene not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            LoadScene(world, store, c.path);
            // Reached only when LoadScene returns normally, so a case that fails to throw is
            // reported and the loop goes on.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A refused scene must leave nothing behind: Busy has a child and a Recorder, yet no object
    // exists and no Awake has run.
    EXPECT_EQ(world.scene().objectCount(), 0u);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
