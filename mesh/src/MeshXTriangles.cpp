/*
 * Converts between flat triangle index lists and faces kept in a ragged array. On the way to
 * faces, the list is first read as consecutive pairs of triangles that each join into a quad; if
 * one pair does not join, the whole list becomes triangles instead, so a result holds quads or
 * triangles but no mixture. On the way back, each face is cut into a fan around its first corner.
 */
#include "meshx/MeshX.h"

#include <string>

namespace meshx {

const std::array<MeshX::QuadVariant, 9>& MeshX::GetQuadVariants() {
    // Entry 3i + j: the first triangle's edge opposite its corner i is the second triangle's edge
    // opposite its corner j, run the other way.
    static const std::array<QuadVariant, 9> quadVariants = [] {
        // Indices 0 to 2 address the first triangle of a pair, 3 to 5 the second. Entry 5 (i = 1,
        // j = 2) asks for t[2] == t[4] and t[0] == t[3] and takes corners 0, 1, 2, 5, so 0 1 2 0 2
        // 3 becomes the quad 0 1 2 3.
        std::array<QuadVariant, 9> table{};
        for (std::int32_t i = 0; i < 3; ++i)
            for (std::int32_t j = 0; j < 3; ++j)
                table[static_cast<std::size_t>(3 * i + j)] =
                    QuadVariant{{(i + 1) % 3, (j + 2) % 3 + 3}, {(i + 2) % 3, (j + 1) % 3 + 3},
                                {(i + 2) % 3, i, (i + 1) % 3, j + 3}};
        return table;
    }();
    return quadVariants;
}

std::optional<RaggedArray<std::int32_t>> MeshX::MakeQuadFaces(std::span<const std::int32_t> ts) {
    const std::array<QuadVariant, 9>& variants = GetQuadVariants();
    // An empty list passes and gives zero faces; nine entries, an odd three triangles, do not.
    if (ts.size() % 6 != 0) return std::nullopt;
    const std::size_t groups = ts.size() / 6;
    std::vector<std::int32_t> offsets(groups + 1);
    std::vector<std::int32_t> items(groups * 4);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::int32_t* t = ts.data() + 6 * g;
        const QuadVariant* chosen = nullptr;
        for (const QuadVariant& q : variants) {
            if (t[q.v0[0]] == t[q.v0[1]] && t[q.v1[0]] == t[q.v1[1]]) {
                chosen = &q;
                break;
            }
        }
        if (!chosen) return std::nullopt;
        for (std::size_t k = 0; k < 4; ++k) items[4 * g + k] = t[chosen->vs[k]];
        offsets[g + 1] = static_cast<std::int32_t>(4 * (g + 1));
    }
    return RaggedArray<std::int32_t>::FromParts(std::move(offsets), std::move(items));
}

RaggedArray<std::int32_t> MeshX::MakeTriangleFaces(std::span<const std::int32_t> ts) {
    if (ts.size() % 3 != 0)
        throw IndexOutOfRange("MakeTriangleFaces: a triangle list of " + std::to_string(ts.size()) +
                              " entries ends in an incomplete triangle");
    const std::size_t count = ts.size() / 3;
    std::vector<std::int32_t> offsets(count + 1);
    for (std::size_t g = 0; g <= count; ++g) offsets[g] = static_cast<std::int32_t>(3 * g);
    return RaggedArray<std::int32_t>::FromParts(std::move(offsets), std::vector<std::int32_t>(ts.begin(), ts.end()));
}

RaggedArray<std::int32_t> MeshX::TrianglesToFaces(std::span<const std::int32_t> triangles) {
    if (std::optional<RaggedArray<std::int32_t>> quads = MakeQuadFaces(triangles)) return std::move(*quads);
    return MakeTriangleFaces(triangles);
}

std::vector<std::int32_t> MeshX::FacesToTriangles(const RaggedArray<std::int32_t>& faces) {
    std::size_t total = 0;
    // Faces under three corners add nothing; without the test, their negative count would wrap in
    // the cast.
    for (std::int32_t f = 0; f < faces.Count(); ++f)
        if (faces.Length(f) > 2) total += 3 * static_cast<std::size_t>(faces.Length(f) - 2);
    std::vector<std::int32_t> result;
    result.reserve(total);
    for (std::int32_t f = 0; f < faces.Count(); ++f) {
        const std::span<const std::int32_t> face = faces[f];
        // Corners a b c d give a b c and a c d. Adding 2 to j, not subtracting it from the
        // unsigned size, keeps short faces out.
        for (std::size_t j = 0; j + 2 < face.size(); ++j) {
            result.push_back(face[0]);
            result.push_back(face[j + 1]);
            result.push_back(face[j + 2]);
        }
    }
    return result;
}

}  // namespace meshx
