#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

// Parent at (1, 2, 3), turned 90 degrees about y (so local +z points along world +x), scaled 2.
struct Hierarchy {
    // Must stay the first member: members are initialised in declaration order, and both
    // references below come from this world's scene.
    TestWorld world;
    GameObject& parent = world.scene().CreateObject("parent");
    GameObject& child = world.scene().CreateObject("child");
    Hierarchy() {
        parent.transform().SetLocalPosition({1, 2, 3});
        parent.transform().SetLocalEulerAngles({0, 90, 0});
        parent.transform().SetLocalScale({2, 2, 2});
        // The child is still a root here, so these local values are also its world position.
        child.transform().SetLocalPosition({1, 2, 5});
    }
};

TEST(Transform, SetParentKeepingTheWorldPose) {
    Hierarchy h;
    h.child.transform().SetParent(&h.parent.transform(), true);
    // World offset (0, 0, 2) from the parent, turned back by -90 degrees about y is (-2, 0, 0), halved.
    ExpectNear(h.child.transform().localPosition(), {-1, 0, 0});
    // The child's world turn is 0, so under a parent turned by 90 it needs -90, which is reported
    // as 270.
    ExpectNear(h.child.transform().localEulerAngles(), {0, 270, 0});
    ExpectNear(h.child.transform().localScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(h.child.transform().position(), {1, 2, 5});
    ExpectNear(h.child.transform().lossyScale(), {1, 1, 1});
    ExpectNear(h.child.transform().forward(), {0, 0, 1});
}

TEST(Transform, SetParentKeepingTheLocalValues) {
    Hierarchy h;
    h.child.transform().SetParent(&h.parent.transform(), false);
    ExpectNear(h.child.transform().localPosition(), {1, 2, 5});
    // (1, 2, 5) scaled by 2 is (2, 4, 10); turned 90 degrees about y, (x, y, z) -> (z, y, -x).
    ExpectNear(h.child.transform().position(), {11, 6, 1});
    // The child has no turn of its own, so it faces where the parent's +z points.
    ExpectNear(h.child.transform().forward(), {1, 0, 0});
    // The point is the child's own origin, hence zero; seen from the parent, the same point is the
    // child's local position.
    ExpectNear(h.child.transform().InverseTransformPoint({11, 6, 1}), {0, 0, 0});
    ExpectNear(h.parent.transform().InverseTransformPoint({11, 6, 1}), {1, 2, 5});
}

// A child turned about x under a parent turned about y: the child's turn applies first, in the parent's
// frame, so its forward tips down and its up swings onto the parent's forward.
TEST(Transform, AChildsRotationComposesInsideItsParents) {
    Hierarchy h;
    h.child.transform().SetParent(&h.parent.transform(), false);
    h.child.transform().SetLocalEulerAngles({90, 0, 0});
    const Vec3 tipped = Quat::Euler({90, 0, 0}) * Vec3{0, 0, 1};  // the child's own forward, in the parent
    ExpectNear(tipped, {0, -1, 0});
    ExpectNear(h.child.transform().forward(), {0, -1, 0});
    ExpectNear(h.child.transform().up(), h.parent.transform().forward());
    ExpectNear(h.child.transform().right(), h.parent.transform().right());
    ExpectNear(h.child.transform().rotation() * Vec3{0, 0, 1}, h.parent.transform().rotation() * tipped);
}

TEST(Transform, SettingTheWorldPositionUnderAParent) {
    Hierarchy h;
    h.child.transform().SetParent(&h.parent.transform(), false);
    h.child.transform().SetPosition({1, 2, 7});
    // The offset from the parent is (0, 0, 4); turned back by -90 degrees about y it is (-4, 0,
    // 0), and halving for the scale gives (-2, 0, 0).
    ExpectNear(h.child.transform().localPosition(), {-2, 0, 0});
    // Without a second argument the world pose is kept, so the local position becomes the world
    // one. The child then joins the end of the scene's roots.
    h.child.transform().SetParent(nullptr);
    ExpectNear(h.child.transform().localPosition(), {1, 2, 7});
    EXPECT_EQ(h.world.scene().Roots().back(), &h.child);
}

TEST(Transform, RefusesToParentUnderItsOwnDescendant) {
    Hierarchy h;
    h.child.transform().SetParent(&h.parent.transform());
    // In a debug build the statement runs and dies in a child process, leaving this one untouched.
    // In a release build it runs right here, so the checks below then prove that the call changed
    // nothing.
    EXPECT_DEBUG_DEATH(h.parent.transform().SetParent(&h.child.transform()), "cannot be parented under itself");
    EXPECT_EQ(h.parent.transform().parent(), nullptr);
    EXPECT_EQ(h.child.transform().parent(), &h.parent.transform());
}

TEST(Transform, FindByNameAndPath) {
    TestWorld world;
    Scene& scene = world.scene();
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("A", &root.transform());
    GameObject& deepB = scene.CreateObject("B", &a.transform());
    GameObject& c = scene.CreateObject("C", &root.transform());
    // Created after the B under A, and a later sibling of A, so a depth-first search or one in
    // creation order would meet the wrong B first.
    GameObject& directB = scene.CreateObject("B", &root.transform());
    c.SetActive(false);
    GameObject& d = scene.CreateObject("D", &c.transform());

    const Transform& t = root.transform();
    EXPECT_EQ(t.Find("A/B"), &deepB.transform());
    EXPECT_EQ(t.Find("B"), &directB.transform()) << "the nearer generation wins";
    EXPECT_EQ(t.Find("D"), &d.transform()) << "inactive objects are found";
    EXPECT_EQ(t.Find("C/D"), &d.transform());
    EXPECT_EQ(t.Find("A/X"), nullptr);
    // A path whose first part is missing finds nothing, although a B exists; it does not fall back
    // to the last name.
    EXPECT_EQ(t.Find("X/B"), nullptr);
    EXPECT_EQ(t.Find("root"), nullptr) << "only descendants";
}

TEST(Transform, SiblingOrder) {
    TestWorld world;
    Scene& scene = world.scene();
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root.transform());
    GameObject& b = scene.CreateObject("b", &root.transform());
    GameObject& c = scene.CreateObject("c", &root.transform());
    // The order goes from a, b, c to c, a, b.
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(&root.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving c, b, a.
    a.transform().SetSiblingIndex(99);
    EXPECT_EQ(a.transform().GetSiblingIndex(), 2);
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    EXPECT_TRUE(b.transform().IsChildOf(root.transform()));
    // An object counts as its own child here, so callers that need a strict descendant must rule
    // out equality themselves.
    EXPECT_TRUE(b.transform().IsChildOf(b.transform()));
    EXPECT_FALSE(root.transform().IsChildOf(b.transform()));
}

TEST(Transform, DestroyedChildLeavesItsParentsList) {
    TestWorld world;
    GameObject& root = world.scene().CreateObject("root");
    GameObject& a = world.scene().CreateObject("a", &root.transform());
    world.scene().CreateObject("b", &root.transform());
    world.scene().Destroy(a);
    // Destroy only marks the object; it leaves its parent's list when the frame ends.
    world.RunFrames(1);
    ASSERT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "b");
}

TEST(Transform, ComponentsInChildren) {
    TestWorld world;
    GameObject& root = world.scene().CreateObject("root");
    RecordingBehaviour& a = world.CreateRecorded("a", &root.transform());
    RecordingBehaviour& b = world.CreateRecorded("b", &a.transform());
    b.gameObject().SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<RecordingBehaviour>(), &a);
    // Inactive objects are skipped unless the argument asks for them, so b is counted only in the
    // next check.
    EXPECT_EQ(root.GetComponentsInChildren<RecordingBehaviour>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<RecordingBehaviour>(true).size(), 2u);
    // The search starts at the object itself, and b is found although it is inactive.
    EXPECT_EQ(b.gameObject().GetComponentInParent<RecordingBehaviour>(), &b);
}

}  // namespace
}  // namespace engine::test
