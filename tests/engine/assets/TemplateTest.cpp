/*
 * Loads JSON object trees through the store and checks the flat object list they become, the
 * defaults that fill the gaps and the wording of the errors. The fixture registers the test
 * components, then the Template kind with that registry, and text assets because component fields
 * can refer to them. Nested templates are loaded through the same store, so they share its cache
 * and its cycle check, and their objects are placed into the outer template's list. Failure tests
 * go through ErrorOf, which turns a thrown AssetError into its message.
 */
#include "engine/assets/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "tests/engine/assets/TempContent.h"
#include "tests/engine/assets/TestComponents.h"

namespace engine {
namespace {

using test::TempContent;

// A store that knows templates and text assets, over a content folder that starts empty. The test
// framework builds a new fixture for each test, so neither files nor cached assets carry over to
// the next one.
class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() : store(content.root()) {
        test::RegisterTestTypes(registry);
        Template::RegisterKind(store, registry);
        TextAsset::RegisterKind(store);
    }
    // The message of the error that loading `path` raises, or "" when it loads.
    std::string ErrorOf(const std::string& path) {
        // Only AssetError becomes a message; another exception would escape and fail the test. A
        // load that returns null gives "" just as a good one does.
        try {
            store.Load<Template>(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    // The order of these members matters: the store is built from content.root(), so content has
    // to come first. Destruction runs the other way, so the store goes before the registry its
    // Template kind was given and before the folder is removed.
    TempContent content;
    ComponentRegistry registry;
    ResourceStore store;
};

TEST_F(TemplateTest, ReadsTheObjectTree) {
    content.Write("Prefabs/Player/Player.json", R"({ "name": "Player", "tag": "Player",
        "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
        "components": [ { "type": "Probe", "speed": 9 }, { "type": "Recorder" } ],
        "children": [ { "name": "Body", "active": false, "children": [ {} ] }, {} ] })");
    auto player = store.Load<Template>("Prefabs/Player/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->path(), "Prefabs/Player/Player");
    EXPECT_EQ(player->fileName(), content.FileName("Prefabs/Player/Player.json"));

    const auto& objects = player->objects();
    // The tree is flattened with parents first: Player is 0, Body 1, Body's unnamed child 2 and
    // Player's second child 3. The parent field is an index into this same list.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].name, "Player");
    EXPECT_EQ(objects[0].tag, "Player");
    EXPECT_EQ(objects[0].parent, Template::kNoParent);
    EXPECT_EQ(objects[0].position, (Vec3{0, 1, 0}));
    EXPECT_EQ(objects[0].scale, (Vec3{2, 2, 2}));
    // 90 degrees about y.
    EXPECT_NEAR(objects[0].rotation.y, 0.70710678f, 1e-6f);
    // A turn by an angle about y has y = sin(angle / 2) and w = cos(angle / 2). For 90 degrees
    // both are the sine of 45 degrees, 0.7071, so the file's rotation is read as degrees.
    EXPECT_NEAR(objects[0].rotation.w, 0.70710678f, 1e-6f);
    ASSERT_EQ(objects[0].components.size(), 2u);
    EXPECT_EQ(objects[0].components[0].type->name(), "Probe");
    EXPECT_EQ(objects[0].components[1].type->name(), "Recorder");

    EXPECT_EQ(objects[1].name, "Body");
    EXPECT_FALSE(objects[1].active);
    EXPECT_EQ(objects[1].parent, 0u);
    // Unnamed objects, their defaults, and creation order: a child before its parent's next sibling.
    EXPECT_EQ(objects[2].name, "GameObject");
    EXPECT_EQ(objects[2].parent, 1u);
    EXPECT_EQ(objects[2].tag, "Untagged");
    // The active flag is each object's own: Body is switched off, yet its child keeps the default.
    EXPECT_TRUE(objects[2].active);
    EXPECT_EQ(objects[2].scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(objects[3].parent, 0u);
}

TEST_F(TemplateTest, AnUnnamedRootTakesTheNameOfItsFile) {
    // The name is the last segment of the path, without folders or extension. An unnamed object
    // further down is called "GameObject" instead.
    content.Write("Prefabs/Objects/Block.json", "{}");
    EXPECT_EQ(store.Load<Template>("Prefabs/Objects/Block")->objects()[0].name, "Block");
}

// A malformed template and the error it has to give. After the file name comes a pointer to the
// offending value, made of field names and array indices counted from 0; when the root value
// itself is wrong there is no pointer, as in the first row.
struct BadCase {
    const char* json;
    const char* message;  // after "<file>: "; {root} stands for the content folder
};
// Pointers use the JSON Pointer escapes, "~0" for "~" and "~1" for "/", so the key "a/b~c" appears
// as "/a~1b~0c". Number limits are those of the C++ field: 1e39 is above the largest float, about
// 3.4e38, and 3000000000 is above the largest 32-bit int, 2147483647. A reference to a missing
// file names that file, while a refused path is quoted as written.
const BadCase kBadCases[] = {
    {"[]", "expected an object"},
    {R"({"nmae": "x"})", "/nmae: unknown field of an object"},
    {R"({"a/b~c": 1})", "/a~1b~0c: unknown field of an object"},
    {R"({"name": 3})", "/name: expected a string"},
    {R"({"tag": null})", "/tag: expected a string"},
    {R"({"active": "yes"})", "/active: expected true or false"},
    {R"({"transform": [0, 0, 0]})", "/transform: expected an object"},
    {R"({"transform": {"position": [1, 2]}})", "/transform/position: expected an array of 3 numbers"},
    {R"({"transform": {"position": [1, "2", 3]}})", "/transform/position/1: expected a number"},
    {R"({"transform": {"spin": [0, 0, 0]}})", "/transform/spin: unknown field of a transform"},
    {R"({"children": {}})", "/children: expected an array"},
    {R"({"children": [{}, 5]})", "/children/1: expected an object"},
    {R"({"children": [{"children": [{"name": false}]}]})", "/children/0/children/0/name: expected a string"},
    {R"({"components": {}})", "/components: expected an array"},
    {R"({"components": ["Probe"]})", "/components/0: expected an object"},
    {R"({"components": [{"speed": 1}]})", "/components/0: missing \"type\""},
    {R"({"components": [{"type": 5}]})", "/components/0/type: expected a component type name"},
    {R"({"components": [{"type": "Nope"}]})", "/components/0/type: unknown component type \"Nope\""},
    {R"({"components": [{"type": "Probe", "sped": 1}]})", "/components/0/sped: unknown field of Probe"},
    {R"({"components": [{"type": "Probe"}, {"type": "Probe", "speed": "fast"}]})",
     "/components/1/speed: expected a number"},
    {R"({"components": [{"type": "Probe", "speed": 1e39}]})", "/components/0/speed: number out of range"},
    {R"({"components": [{"type": "Probe", "count": 1.5}]})", "/components/0/count: expected an integer"},
    {R"({"components": [{"type": "Probe", "count": 3000000000}]})", "/components/0/count: integer out of range"},
    {R"({"components": [{"type": "Probe", "count": -3000000000}]})", "/components/0/count: integer out of range"},
    {R"({"components": [{"type": "Probe", "flag": 1}]})", "/components/0/flag: expected true or false"},
    {R"({"components": [{"type": "Probe", "label": ["a"]}]})", "/components/0/label: expected a string"},
    {R"({"components": [{"type": "Probe", "point": [1, 2, 3]}]})",
     "/components/0/point: expected an array of 2 numbers"},
    {R"({"components": [{"type": "Probe", "colour": "#12345"}]})",
     "/components/0/colour: expected a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {R"({"components": [{"type": "Probe", "colour": "#12345g"}]})",
     "/components/0/colour: expected a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {R"({"components": [{"type": "Probe", "heading": "North"}]})",
     "/components/0/heading: expected one of Idle, Up, Down, Left, Right"},
    {R"({"components": [{"type": "Probe", "heading": 1}]})",
     "/components/0/heading: expected one of Idle, Up, Down, Left, Right"},
    {R"({"components": [{"type": "Probe", "whole": "5"}]})", "/components/0/whole: expected a number"},
    {R"({"components": [{"type": "Probe", "numbers": 4}]})", "/components/0/numbers: expected an array"},
    {R"({"components": [{"type": "Probe", "numbers": [1, "x"]}]})", "/components/0/numbers/1: expected an integer"},
    {R"({"components": [{"type": "Probe", "single": 5}]})", "/components/0/single: expected an object"},
    {R"({"components": [{"type": "Probe", "sounds": [{"clipName": "a"}, {"volume": 1}]}]})",
     "/components/0/sounds/1/volume: unknown field of SoundEntry"},
    {R"({"components": [{"type": "Probe", "sounds": [{"audioClip": "Sfx/Missing"}]}]})",
     "/components/0/sounds/0/audioClip: not found: {root}/Sfx/Missing.txt"},
    {R"({"components": [{"type": "Probe", "text": "../Secret"}]})",
     "/components/0/text: not found: \"../Secret\" is not a path inside the content folder"},
    {R"({"components": [{"type": "Probe", "text": 5}]})", "/components/0/text: expected a resource path"},
    {R"({"components": [{"type": "Probe", "target": 3}]})", "/components/0/target: expected an object path"},
    {R"({"components": [{"type": "Probe", "target": "Nobody"}]})", "/components/0/target: no object at \"Nobody\""},
    {R"({"children": [{"name": "A"}], "components": [{"type": "Probe", "target": "A/B"}]})",
     "/components/0/target: no object at \"A/B\""},
    {R"({"children": [{"name": "A"}], "components": [{"type": "Probe", "recorder": "A"}]})",
     "/components/0/recorder: object \"A\" has no Recorder"},
    {R"({"components": [{"type": "Probe", "targets": ["", "Gone"]}]})",
     "/components/0/targets/1: no object at \"Gone\""},
    {R"({"children": [{"template": "Prefabs/Missing"}]})", "/children/0/template: not found: {root}/Prefabs/Missing.json"},
    {R"({"children": [{"template": "/Prefabs/Abs"}]})", "/children/0/template: not found: \"/Prefabs/Abs\" is not a path inside the content folder"},
    {R"({"template": 7})", "/template: expected a resource path"},
};

TEST_F(TemplateTest, ErrorsNameTheFileAndThePointer) {
    const std::string file = content.FileName("Prefabs/Bad.json");
    for (size_t i = 0; i < std::size(kBadCases); ++i) {
        const BadCase& c = kBadCases[i];
        // Puts the JSON text into the failure output, since the row's number alone would say
        // little.
        SCOPED_TRACE(c.json);
        // Each case in a file of its own: a failed load is not cached, but a good one would be.
        std::string path = "Prefabs/Bad" + std::to_string(i);
        content.Write(path + ".json", c.json);
        std::string expected = c.message;
        // Full file names depend on the temporary folder made for this run, so the table can't
        // hold them. The 6 is the length of "{root}", and just the first occurrence is replaced,
        // which is enough because no row has two.
        if (size_t at = expected.find("{root}"); at != std::string::npos)
            expected.replace(at, 6, content.root().generic_string());
        EXPECT_EQ(ErrorOf(path), content.FileName(path + ".json") + ": " + expected);
    }
}

TEST_F(TemplateTest, InvalidJsonIsOneErrorWithItsPosition) {
    content.Write("Prefabs/Broken.json", "{\n  \"name\": \"x\",\n  oops }");
    EXPECT_THAT(ErrorOf("Prefabs/Broken"),
                ::testing::StartsWith(content.FileName("Prefabs/Broken.json") + ": parse error at line 3, column 3"));
    // 1e400 is beyond the range of a double, so the parser itself gives up and the message has no
    // pointer. The table's 1e39 still fits a double and is refused later, by the float field, with
    // a pointer.
    content.Write("Prefabs/Huge.json", R"({"components": [{"type": "Probe", "speed": 1e400}]})");
    EXPECT_EQ(ErrorOf("Prefabs/Huge"), content.FileName("Prefabs/Huge.json") + ": number overflow parsing '1e400'");
    // An empty file is a parse error and isn't taken as an object with nothing in it, unlike "{}".
    content.Write("Prefabs/Empty.json", "");
    EXPECT_THAT(ErrorOf("Prefabs/Empty"),
                ::testing::StartsWith(content.FileName("Prefabs/Empty.json") + ": parse error"));
}

TEST_F(TemplateTest, TreesNestedTooDeeplyAreAnError) {
    std::string deep;
    // Each round adds an object and an array, and the second loop closes them all, so the JSON is
    // well formed and only its depth is at fault.
    for (int i = 0; i < 100; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 100; ++i) deep += "]}";
    content.Write("Prefabs/Deep.json", deep);
    EXPECT_THAT(ErrorOf("Prefabs/Deep"), ::testing::EndsWith(": objects are nested too deeply"));
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndAdditions) {
    // Glass carries a reference of its own, "Trigger", to a child in the same file. It has to keep
    // working wherever the template is placed in another tree.
    content.Write("Prefabs/Glass.json", R"({ "name": "Glass", "tag": "BallCup",
        "transform": { "position": [1, 2, 3], "scale": [2, 2, 2] },
        "components": [ { "type": "Probe", "label": "glass", "target": "Trigger" } ],
        "children": [ { "name": "Trigger", "tag": "liqtrig", "components": [ { "type": "Recorder" } ] } ] })");
    // The first use overrides name, tag, active and position and adds a component and a child. The
    // second changes nothing, so it shows that the overrides of the first didn't leak into the
    // shared template.
    content.Write("Prefabs/Level.json", R"({ "name": "Level1", "children": [
        { "template": "Prefabs/Glass", "name": "Glass1", "tag": "Cup", "active": false,
          "transform": { "position": [7, -0.6, 3] },
          "components": [ { "type": "Probe", "recorder": "Glass1/Trigger" } ],
          "children": [ { "name": "Extra" } ] },
        { "template": "Prefabs/Glass" } ] })");
    auto level = store.Load<Template>("Prefabs/Level");
    ASSERT_NE(level, nullptr);
    const auto& o = level->objects();
    // The list is Level1 0, Glass1 1, Trigger 2, Extra 3, Glass 4 and its Trigger 5. An object
    // that names a template merges with the template's root instead of adding a level, and
    // children added outside come after the nested ones.
    ASSERT_EQ(o.size(), 6u);

    EXPECT_EQ(o[1].name, "Glass1");
    EXPECT_EQ(o[1].tag, "Cup");
    EXPECT_FALSE(o[1].active);
    EXPECT_EQ(o[1].position, (Vec3{7, -0.6f, 3}));
    EXPECT_EQ(o[1].scale, (Vec3{2, 2, 2}));  // not overridden, so the nested template's
    EXPECT_EQ(o[1].parent, 0u);
    // Components are added and not merged by type: the nested Probe stays first and the outer
    // file's Probe follows as a second one.
    ASSERT_EQ(o[1].components.size(), 2u);
    // The nested file's references count from the nested root, the outer file's from the outer root.
    EXPECT_EQ(o[1].components[0].base, 1u);
    // The base is the index of the object where a component's object paths start. "Trigger" is
    // looked up from object 1 and "Glass1/Trigger" from object 0, and both lead to object 2.
    EXPECT_EQ(o[1].components[1].base, 0u);
    EXPECT_EQ(o[2].name, "Trigger");
    EXPECT_EQ(o[2].parent, 1u);
    EXPECT_EQ(o[3].name, "Extra");
    EXPECT_EQ(o[3].parent, 1u);

    EXPECT_EQ(o[4].name, "Glass");
    EXPECT_EQ(o[4].tag, "BallCup");
    EXPECT_TRUE(o[4].active);
    EXPECT_EQ(o[4].position, (Vec3{1, 2, 3}));
    EXPECT_EQ(o[4].parent, 0u);
    // The same nested Probe now starts from 4, so its "Trigger" is object 5 and not the one under
    // Glass1. The base depends on where the template is placed.
    EXPECT_EQ(o[4].components[0].base, 4u);
    EXPECT_EQ(o[5].parent, 4u);
}

TEST_F(TemplateTest, AnErrorInANestedTemplateNamesTheNestedFile) {
    content.Write("Prefabs/Glass.json", R"({ "components": [ { "type": "Probe", "speed": "fast" } ] })");
    content.Write("Prefabs/Level.json", R"({ "children": [ { "template": "Prefabs/Glass" } ] })");
    // The nested error passes through the outer load unchanged, with no trace of Level.json or of
    // "/children/0/template". A template that can't be found at all is different: the table above
    // has it reported against the file that refers to it.
    EXPECT_EQ(ErrorOf("Prefabs/Level"), content.FileName("Prefabs/Glass.json") + ": /components/0/speed: expected a number");
}

TEST_F(TemplateTest, NestedTemplatesInACycleAreAnError) {
    content.Write("Prefabs/A.json", R"({ "children": [ { "template": "Prefabs/B" } ] })");
    // The empty child in front moves the reference to index 1, so the pointer in the message has
    // to be that of the actual child.
    content.Write("Prefabs/B.json", R"({ "children": [ {}, { "template": "Prefabs/A" } ] })");
    content.Write("Prefabs/Self.json", R"({ "template": "Prefabs/Self" })");
    // The error belongs to the file whose reference closes the loop: A loads B, and B asks for A
    // while A is still loading. The chain lists the paths in the order they were requested, with
    // the repeated one at the end.
    const std::string cycle = content.FileName("Prefabs/B.json") +
                              ": /children/1/template: resources refer to each other in a cycle: "
                              "Prefabs/A -> Prefabs/B -> Prefabs/A";
    EXPECT_EQ(ErrorOf("Prefabs/A"), cycle);
    EXPECT_EQ(ErrorOf("Prefabs/A"), cycle);  // nothing half-loaded stays behind
    // The shortest loop is a file whose root names itself, so the pointer has no children part.
    EXPECT_EQ(ErrorOf("Prefabs/Self"), content.FileName("Prefabs/Self.json") +
                                           ": /template: resources refer to each other in a cycle: "
                                           "Prefabs/Self -> Prefabs/Self");
}

TEST_F(TemplateTest, ATemplateUsedTwiceIsLoadedOnce) {
    content.Write("Prefabs/Block.json", "{}");
    content.Write("Prefabs/Board.json", R"({ "children": [ { "template": "Prefabs/Block" }, { "template": "Prefabs/Block" } ] })");
    auto board = store.Load<Template>("Prefabs/Board");
    // One object for the board and one for each use of Block: sharing the loaded template doesn't
    // mean sharing its objects.
    EXPECT_EQ(board->objects().size(), 3u);
    EXPECT_EQ(store.Load<Template>("Prefabs/Board"), board);
    // Block's file no longer parses. The load below still succeeds, because loading Board left
    // Block in the cache under its own path.
    content.Write("Prefabs/Block.json", "{ broken");
    EXPECT_NE(store.Load<Template>("Prefabs/Block"), nullptr);
}

}  // namespace
}  // namespace engine
