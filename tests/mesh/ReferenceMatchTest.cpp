// The fast library against the literal reference over the whole catalogue.

#include "MeshCatalogue.h"
#include "MeshInvariants.h"
#include "Reference.h"

#include "meshx/CatmullClark.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

namespace meshx {
namespace {

using testing::Catalogue;

// The subdivision test runs every catalogue mesh through each mode listed here, so a mode left out
// of this array is not compared with the reference.
constexpr BoundaryInterpolation kBoundaryOptions[] = {BoundaryInterpolation::normal, BoundaryInterpolation::fixCorners,
                                                      BoundaryInterpolation::fixBoundaries};

TEST(ReferenceMatch, HelpersEqualThePlainScans) {
    for (auto& [label, mesh] : Catalogue()) {
        SCOPED_TRACE(label);
        // InitHelpers fills tables inside the mesh, so it works on a copy. The reference tables
        // are then built from that same copy, which keeps vertex and edge numbers comparable.
        MeshX m = mesh;
        m.InitHelpers();
        testing::ExpectValidMesh(m);
        const reference::Helpers h = reference::InitHelpers(m);
        // This stops the test on a mismatch, because the loop below uses one index for both
        // tables.
        ASSERT_EQ(static_cast<std::size_t>(m.positionVertices->Count()), h.positionVertices.size());
        for (std::size_t p = 0; p < h.positionVertices.size(); ++p) {
            const auto list = (*m.positionVertices)[static_cast<std::int32_t>(p)];
            // Whole vectors are compared, so the order inside each list must match as well as its
            // contents.
            EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), h.positionVertices[p]);
        }
        ASSERT_EQ(static_cast<std::size_t>(m.vertexEdges->Count()), h.vertexEdges.size());
        for (std::size_t v = 0; v < h.vertexEdges.size(); ++v) {
            const auto list = (*m.vertexEdges)[static_cast<std::int32_t>(v)];
            EXPECT_EQ(std::vector<Edge>(list.begin(), list.end()), h.vertexEdges[v]);
        }
        for (Edge e : m.IterAllEdges()) {
            EXPECT_EQ(m.GetNeighbor(e), h.neighbors[e.face.submesh][e.face.index][e.index]);
            EXPECT_EQ(m.GetEdgeType(e), reference::GetEdgeType(m, h, e));
        }
    }
}

TEST(ReferenceMatch, SubdivisionEqualsTheLiteralConstruction) {
    for (auto& [label, mesh] : Catalogue()) {
        for (BoundaryInterpolation b : kBoundaryOptions) {
            for (std::int32_t steps = 1; steps <= 3; ++steps) {
                if (steps == 3 && mesh.vertexCount() > 40) continue;  // the reference is quadratic
                SCOPED_TRACE(label + ", boundary " + std::to_string(static_cast<int>(b)) + ", steps " +
                             std::to_string(steps));
                const Options options{b};
                // The library step takes its input by reference and leaves helper tables and
                // changed normals in it. A separate copy keeps those changes out of the catalogue
                // mesh, which the later step counts and modes start from.
                MeshX source = mesh;
                MeshX expected;
                bool referenceThrew = false;
                try {
                    expected = reference::Subdivide(mesh, steps, options);
                } catch (const MissingKey&) {
                    referenceThrew = true;
                }
                // The caller's mesh is prepared in place, whether the step then succeeds or not.
                MeshX prepared = mesh;
                // The tables are built from the mesh before its normals change. The result is the
                // state that the library must leave in `source`.
                reference::MakeNormalPerPosition(prepared, reference::InitHelpers(prepared));
                if (referenceThrew) {
                    // Where the literal construction leaves a key unregistered, every point still gets
                    // one: only the points' own structure can be checked.
                    MeshX actual = CatmullClark::Subdivide(source, steps, options);
                    EXPECT_TRUE(source.helpersInited());
                    testing::ExpectSameMesh(source, prepared);
                    // With no expected mesh to compare against, the result gets its helper tables
                    // first so that the validity check can cover them too.
                    actual.InitHelpers();
                    testing::ExpectValidMesh(actual);
                    continue;
                }
                const MeshX actual = CatmullClark::Subdivide(source, steps, options);
                EXPECT_TRUE(source.helpersInited());
                testing::ExpectSameMesh(source, prepared);
                testing::ExpectSameMesh(actual, expected);
                testing::ExpectValidMesh(actual);
                // The result is checked twice, as returned and again with helper tables. The copy
                // is needed because `actual` is const.
                MeshX withHelpers = actual;
                withHelpers.InitHelpers();
                testing::ExpectValidMesh(withHelpers);
            }
        }
    }
}

// The match is only as strong as the catalogue: it must meet every kind of edge.
TEST(ReferenceMatch, CatalogueMeetsEveryEdgeType) {
    std::set<EdgeType> seen;
    for (auto& [label, mesh] : Catalogue()) {
        const reference::Helpers h = reference::InitHelpers(mesh);
        for (Edge e : mesh.IterAllEdges()) seen.insert(reference::GetEdgeType(mesh, h, e));
    }
    // Set equality works both ways: a listed type that the catalogue never produces fails, and so
    // does a produced type that is not listed.
    EXPECT_EQ(seen, (std::set<EdgeType>{EdgeType::back, EdgeType::boundary, EdgeType::solid, EdgeType::seam0,
                                        EdgeType::seam1, static_cast<EdgeType>(3)}));
}

TEST(ReferenceMatch, WeldEqualsThePlainComparison) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The points cover the cases where float comparison surprises: 0 equals -0, NaN differs even
    // from itself, and 3.0000002f is the next float above 3.
    const std::vector<Vec3> points{{0, 0, 0}, {-0.0f, 0, 0}, {1, 2, 3}, {nan, 0, 0}, {nan, 0, 0}, {1, 2, 3},
                                   {0, -0.0f, 0}, {1, 2, 3.0000002f}, {0, 0, 0}};
    // Each prefix is welded, from the empty list up to all nine points, so a failure shows at the
    // first point that causes it. The byte comparison below also tells 0 from -0 and lets equal
    // NaNs match, which == would not.
    for (std::size_t n = 0; n <= points.size(); ++n) {
        const std::vector<Vec3> head(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
        const WeldedPositions fast = MeshX::WeldPositions(head);
        const WeldedPositions slow = reference::WeldPositions(head);
        EXPECT_EQ(fast.posIndices, slow.posIndices);
        ASSERT_EQ(fast.positions.size(), slow.positions.size());
        for (std::size_t i = 0; i < fast.positions.size(); ++i)
            EXPECT_EQ(std::memcmp(&fast.positions[i], &slow.positions[i], sizeof(Vec3)), 0);
    }
}

}  // namespace
}  // namespace meshx
