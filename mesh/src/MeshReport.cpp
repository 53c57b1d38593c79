// Every face side is keyed by its two positions. Sorted, the unordered keys count the faces on each
// edge, and the keys (point, neighbour) bring together the face corners at one point that share a side,
// so that a point's corners fall into one group per fan of faces around it. Sorting flat arrays of
// 64-bit keys keeps the memory at a few words per corner.

#include "meshx/MeshReport.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace meshx {
namespace {

std::uint64_t Key(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

/// Union-find over dense ids.
class Groups {
public:
    explicit Groups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), std::uint32_t{0}); }
    std::uint32_t Find(std::uint32_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(std::uint32_t a, std::uint32_t b) { parent[Find(a)] = Find(b); }

private:
    std::vector<std::uint32_t> parent;
};

}  // namespace

MeshReport ReportMesh(const MeshX& mesh) {
    MeshReport report;
    if (!mesh.posIndices) return report;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    std::size_t cornerCount = 0;
    for (const Submesh& s : mesh.submeshes) cornerCount += static_cast<std::size_t>(s.faces.ItemCount());
    std::vector<std::int32_t> cornerPoint;
    cornerPoint.reserve(cornerCount);
    std::vector<std::uint64_t> edges;                                // one unordered key per face side
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sides;      // (point, neighbour) and its corner
    edges.reserve(cornerCount);
    sides.reserve(2 * cornerCount);
    std::vector<char> used(mesh.positions.size(), 0);
    std::vector<std::int32_t> ring;
    std::vector<decltype(report.faces)> lastFaceAt(mesh.positions.size(), 0);
    for (const Submesh& s : mesh.submeshes)
        for (std::int32_t f = 0; f < s.faces.Count(); ++f) {
            ++report.faces;
            ring.clear();
            for (std::int32_t v : s.faces[f]) ring.push_back(pis[static_cast<std::size_t>(v)]);
            const std::size_t n = ring.size();
            // A point met twice in one face: marked with the face's number, so long faces take linear time.
            bool degenerate = false;
            for (std::int32_t p : ring) {
                degenerate = degenerate || lastFaceAt[static_cast<std::size_t>(p)] == report.faces;
                lastFaceAt[static_cast<std::size_t>(p)] = report.faces;
            }
            report.degenerateFaces += degenerate;
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t p = ring[i], next = ring[(i + 1) % n], prev = ring[(i + n - 1) % n];
                const auto corner = static_cast<std::uint32_t>(cornerPoint.size());
                used[static_cast<std::size_t>(p)] = 1;
                cornerPoint.push_back(p);
                if (p != next) edges.push_back(Key(std::min(p, next), std::max(p, next)));
                if (next != p) sides.emplace_back(Key(p, next), corner);
                if (prev != p && prev != next) sides.emplace_back(Key(p, prev), corner);
            }
        }
    for (char u : used) report.points += u;

    std::sort(edges.begin(), edges.end());
    Groups loops(mesh.positions.size());
    std::vector<char> onBoundary(mesh.positions.size(), 0);
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        ++report.edges;
        if (j - i > 2) ++report.nonManifoldEdges;
        if (j - i == 1) {
            ++report.boundaryEdges;
            const auto a = static_cast<std::uint32_t>(edges[i] >> 32), b = static_cast<std::uint32_t>(edges[i]);
            onBoundary[a] = onBoundary[b] = 1;
            loops.Join(a, b);
        }
        i = j;
    }
    for (std::size_t p = 0; p < onBoundary.size(); ++p)
        report.boundaryLoops += onBoundary[p] && loops.Find(static_cast<std::uint32_t>(p)) == p;

    // Corners at one point that share a side are in one fan; a point is manifold when its corners form one.
    std::sort(sides.begin(), sides.end());
    Groups fans(cornerCount);
    for (std::size_t i = 1; i < sides.size(); ++i)
        if (sides[i].first == sides[i - 1].first) fans.Join(sides[i].second, sides[i - 1].second);
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t> fanOf(mesh.positions.size(), kNone);
    std::vector<char> counted(mesh.positions.size(), 0);
    for (std::uint32_t c = 0; c < cornerCount; ++c) {
        const auto p = static_cast<std::size_t>(cornerPoint[c]);
        const std::uint32_t fan = fans.Find(c);
        if (fanOf[p] == kNone) fanOf[p] = fan;
        else if (fanOf[p] != fan && !counted[p]) counted[p] = 1, ++report.nonManifoldVertices;
    }
    return report;
}

}  // namespace meshx
