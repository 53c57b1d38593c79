/*
 * Runs the resource store against real files in temporary folders and checks which paths it
 * accepts, how an overlay takes precedence over the root, and when a loaded asset is cached. Apart
 * from the pure path check, a test writes its files, builds a store on the folder's root,
 * registers the kinds it needs and then loads by a path without extension, because the extension
 * belongs to the kind. A refused path, a missing file or an unregistered kind gives null, while a
 * loader that fails throws AssetError.
 */
#include "engine/assets/ResourceStore.h"

#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/TextAsset.h"
#include "tests/engine/assets/TempContent.h"

namespace engine {
namespace {

using test::TempContent;

struct PathCase {
    const char* path;
    bool valid;
};
// The rule works on whole segments: "..name/x" passes because only a segment that is exactly "."
// or ".." is refused, and "Util/.." is refused although it would stay inside the root. Empty
// segments, from a doubled or trailing slash, and backslashes are refused as well.
constexpr PathCase kPaths[] = {
    {"Util/EnemyNames", true},   {"Block", true},           {"a/b/c.d", true},  {"..name/x", true},
    {"", false},                 {"/etc/passwd", false},    {"../outside", false}, {"Util/../../outside", false},
    {"Util/..", false},          {"./Util/EnemyNames", false}, {"Util/./x", false}, {"Util\\EnemyNames", false},
    {"Util//EnemyNames", false}, {"Util/", false},          {"/", false},
};

TEST(ResourceStore, PathsThatWouldLeaveTheRootAreInvalid) {
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResourceStore::IsValidPath(c.path), c.valid);
    }
}

TEST(ResourceStore, PathsOutsideTheRootAreNotFoundEvenWhenTheFileExists) {
    TempContent content;
    // This file really exists beside the root, at the place "../outside" plus ".txt" leads to, so
    // the nulls below come from the path rule and not from a missing file.
    TempContent::WriteAt(content.folder() / "outside.txt", "secret");
    content.Write("Util/inside.txt", "fine");
    ResourceStore store(content.root());
    TextAsset::RegisterKind(store);

    // This load has to succeed first: with a wrong root or an unregistered kind the null checks
    // below would pass without testing the paths.
    ASSERT_NE(store.Load<TextAsset>("Util/inside"), nullptr);
    EXPECT_EQ(store.Load<TextAsset>("../outside"), nullptr);
    EXPECT_EQ(store.Load<TextAsset>("Util/../../outside"), nullptr);
    EXPECT_EQ(store.Load<TextAsset>((content.folder() / "outside").string()), nullptr);
    EXPECT_EQ(store.Load<TextAsset>("Util\\inside"), nullptr);
    // The file system would take the doubled slash as one and find the file loaded above, so the
    // null comes from the store's own check.
    EXPECT_EQ(store.Load<TextAsset>("Util//inside"), nullptr);
}

TEST(ResourceStore, AnOverlayIsReadBeforeTheRootAndKeepsItsPathsInside) {
    TempContent content, overlay;
    // "a" is in both folders, "b" only in the root and "c" only in the overlay, which covers
    // precedence, fallback and an overlay file with nothing beneath it.
    content.Write("Util/a.txt", "shipped a");
    content.Write("Util/b.txt", "shipped b");
    overlay.Write("Util/a.txt", "designer's a");
    overlay.Write("Util/c.txt", "designer's c");
    TempContent::WriteAt(overlay.folder() / "outside.txt", "secret");
    ResourceStore store(content.root());
    store.AddOverlay(overlay.root());
    TextAsset::RegisterKind(store);

    EXPECT_EQ(store.Load<TextAsset>("Util/a")->text, "designer's a");
    EXPECT_EQ(store.Load<TextAsset>("Util/b")->text, "shipped b");
    EXPECT_EQ(store.Load<TextAsset>("Util/c")->text, "designer's c");
    EXPECT_EQ(store.Load<TextAsset>("../outside"), nullptr);
    // FileName follows the same search order as Load, so the name it reports is that of the file
    // that was read.
    EXPECT_EQ(store.FileName<TextAsset>("Util/a"), (overlay.root() / "Util/a.txt").generic_string());
    EXPECT_EQ(store.FileName<TextAsset>("Util/b"), (content.root() / "Util/b.txt").generic_string());
}

TEST(ResourceStore, TextIsLoadedAsItIsAndCached) {
    TempContent content;
    // The mix of line ends and the blank line would reveal any newline conversion or trimming.
    content.Write("Util/EnemyNames.txt", "Ada\nBo\r\n\nCy");
    ResourceStore store(content.root());
    TextAsset::RegisterKind(store);

    auto first = store.Load<TextAsset>("Util/EnemyNames");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "Ada\nBo\r\n\nCy");
    // The file changes on disk after the first load; getting the same pointer back shows that a
    // cached asset is returned without looking at the file again.
    content.Write("Util/EnemyNames.txt", "changed");
    EXPECT_EQ(store.Load<TextAsset>("Util/EnemyNames"), first);
    EXPECT_EQ(store.Load<TextAsset>("Util/Missing"), nullptr);
}

TEST(ResourceStore, AKindNobodyRegisteredIsNotFound) {
    struct Sprite {};
    TempContent content;
    content.Write("Canvas/levelNext.txt", "x");
    ResourceStore store(content.root());
    EXPECT_EQ(store.Load<Sprite>("Canvas/levelNext"), nullptr);
    // The .txt file is there, but until its kind is registered the store can't connect TextAsset
    // with it, and that counts as not found rather than as an error.
    EXPECT_EQ(store.Load<TextAsset>("Canvas/levelNext"), nullptr);
    EXPECT_FALSE(store.HasKind<TextAsset>());
}

// A kind as another module would register it, with an extension of two parts.
struct Material {
    std::string source;
};

TEST(ResourceStore, KindsArePluggableAndEachFileIsReadOnce) {
    TempContent content;
    content.Write("Materials/Liquid.mat.json", "{}");
    content.Write("Materials/Liquid.txt", "plain");
    ResourceStore store(content.root());
    TextAsset::RegisterKind(store);
    int loads = 0;
    // The loader counts its calls and puts both names it receives into the result, which shows
    // that file.path is the path as requested and file.fileName the full name with extension.
    store.RegisterKind<Material>(".mat.json", [&loads](const ResourceFile& file) {
        ++loads;
        return std::make_shared<const Material>(Material{file.path + " from " + file.fileName});
    });

    auto material = store.Load<Material>("Materials/Liquid");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->source, "Materials/Liquid from " + content.FileName("Materials/Liquid.mat.json"));
    EXPECT_EQ(store.Load<Material>("Materials/Liquid"), material);
    EXPECT_EQ(loads, 1);
    // The same path under another kind is another file.
    EXPECT_EQ(store.Load<TextAsset>("Materials/Liquid")->text, "plain");
    EXPECT_EQ(store.FileName<Material>("Materials/Liquid"), content.FileName("Materials/Liquid.mat.json"));
}

TEST(ResourceStore, AFailedLoadIsNotCachedAndLeavesNoLoadUnderWay) {
    TempContent content;
    content.Write("Materials/Bad.mat.json", "{");
    ResourceStore store(content.root());
    int loads = 0;
    // The return type has to be spelled out: the body only throws, so the deduced type would be
    // void.
    store.RegisterKind<Material>(".mat.json", [&loads](const ResourceFile& file) -> std::shared_ptr<const Material> {
        ++loads;
        throw AssetError(file.fileName + ": bad");
    });
    EXPECT_THROW(store.Load<Material>("Materials/Bad"), AssetError);
    EXPECT_FALSE(store.IsLoading<Material>("Materials/Bad"));
    // The second attempt runs the loader again, hence two loads. A mark left by the first attempt
    // could make this one look like a cycle.
    EXPECT_THROW(store.Load<Material>("Materials/Bad"), AssetError);
    EXPECT_EQ(loads, 2);
}

TEST(ResourceStore, ALoaderThatComesBackToItselfIsACycle) {
    TempContent content;
    content.Write("A.mat.json", "B");
    content.Write("B.mat.json", "A");
    ResourceStore store(content.root());
    // The contents of each file are the path of the next one, so loading A loads B from inside A's
    // loader, and B asks for A while that load is still under way.
    store.RegisterKind<Material>(".mat.json", [](const ResourceFile& file) {
        file.store.Load<Material>(file.contents);
        return std::make_shared<const Material>();
    });
    try {
        store.Load<Material>("A");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        // The message names B's file because the request that closes the loop is made there; the
        // chain starts and ends with A.
        EXPECT_EQ(std::string(e.what()),
                  content.FileName("B.mat.json") + ": resources refer to each other in a cycle: A -> B -> A");
    }
}

}  // namespace
}  // namespace engine
