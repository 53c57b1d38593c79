/*
 * Checks the text dump of a mesh line by line, and that Subdivide on mesh data hands back the
 * object it was given. A small mesh with two submeshes pins the layout; one with 1234 positions
 * pins wide indices under another number locale. Both dump tests collect their output through
 * TraceLines, so an index into the result counts headings as well as entries.
 */
#include "MeshCatalogue.h"

#include "meshx/MeshData.h"
#include "meshx/MeshX.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace meshx {
namespace {

std::vector<std::string> TraceLines(const MeshX& m) {
    std::vector<std::string> lines;
    m.Trace([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(Trace, WritesPositionsVerticesAndFaces) {
    // Values are rounded to four decimals: 12.34567 gives 12.3457. The tiny -0.00001 keeps its
    // sign as -0.0000, while a true negative zero is written as plain 0.0000.
    const std::vector<Vec3> p{{0, 1, -2.5f}, {12.34567f, -0.00001f, -0.0f}};
    const std::vector<Vertex> v{testing::VertexAt(0), testing::VertexAt(1), testing::VertexAt(1), testing::VertexAt(0)};
    MeshX m = testing::BuildMesh(VertexContent::full, p, v,
                                 {RaggedArray<std::int32_t>{{0, 1, 2, 3}, {3, 2, 1}}, RaggedArray<std::int32_t>{{1, 0}}});
    EXPECT_EQ(TraceLines(m), (std::vector<std::string>{"Positions:",
                                                       "    0: (0.0000, 1.0000, -2.5000)",
                                                       "    1: (12.3457, -0.0000, 0.0000)",
                                                       "Vertices:",
                                                       "    0: pos 0",
                                                       "    1: pos 1",
                                                       "    2: pos 1",
                                                       "    3: pos 0",
                                                       "Faces:",
                                                       " Submesh: 0",
                                                       "    0: 0 1 2 3",
                                                       "    1: 3 2 1",
                                                       " Submesh: 1",
                                                       "    0: 1 0"}));
}

TEST(Trace, WideIndicesAndOtherLocales) {
    std::vector<Vec3> p(1234, Vec3{1.5f, 0, 0});
    const std::vector<Vertex> v{testing::VertexAt(1233)};
    const MeshX m = testing::BuildMesh(VertexContent::pos, p, v, {});
    // A decimal comma in the C locale must not leak into the dump.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::vector<std::string> lines = TraceLines(m);
    // A null result means the locale is not installed and nothing was changed, so there is nothing
    // to reset.
    if (previous) std::setlocale(LC_NUMERIC, "C");
    // The heading is lines[0], so position n is at n + 1. Indices are right-aligned to five
    // columns; 1233 keeps two leading spaces and runs to six.
    EXPECT_EQ(lines[13], "   12: (1.5000, 0.0000, 0.0000)");
    EXPECT_EQ(lines[1234], "  1233: (1.5000, 0.0000, 0.0000)");
    EXPECT_EQ(lines[1236], "    0: pos 1233");
    EXPECT_EQ(lines.back(), "Faces:");
}

TEST(MeshData, SubdivideReturnsTheSameObject) {
    MeshData data;
    EXPECT_EQ(&MeshData::Subdivide(data, 5), &data);
}

}  // namespace
}  // namespace meshx
