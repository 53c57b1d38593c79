// Every face side is keyed by its two positions; an unordered key counts the faces on an edge, and a
// key (point, neighbour) links the face corners at one point that share a side, so that a point's
// corners fall into one group per fan of faces around it.

#include "meshx/MeshReport.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace meshx {
namespace {

std::uint64_t Key(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

/// Union-find over dense ids.
class Groups {
public:
    explicit Groups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    std::size_t Find(std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(std::size_t a, std::size_t b) { parent[Find(a)] = Find(b); }

private:
    std::vector<std::size_t> parent;
};

}  // namespace

MeshReport ReportMesh(const MeshX& mesh) {
    MeshReport report;
    if (!mesh.posIndices) return report;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    std::vector<char> used(mesh.positions.size(), 0);
    std::unordered_map<std::uint64_t, std::int32_t> edgeFaces;
    std::unordered_map<std::uint64_t, std::size_t> sideCorner;  // (point, neighbour) -> first corner seen
    std::size_t cornerCount = 0;
    for (const Submesh& s : mesh.submeshes) cornerCount += static_cast<std::size_t>(s.faces.ItemCount());
    Groups fans(cornerCount);
    std::vector<std::int32_t> cornerPoint;
    cornerPoint.reserve(cornerCount);
    std::vector<std::int32_t> ring;
    for (const Submesh& s : mesh.submeshes)
        for (std::int32_t f = 0; f < s.faces.Count(); ++f) {
            ++report.faces;
            ring.clear();
            for (std::int32_t v : s.faces[f]) ring.push_back(pis[static_cast<std::size_t>(v)]);
            const std::size_t n = ring.size(), first = cornerPoint.size();
            bool degenerate = false;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = i + 1; j < n; ++j) degenerate = degenerate || ring[i] == ring[j];
            report.degenerateFaces += degenerate;
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t p = ring[i], next = ring[(i + 1) % n], prev = ring[(i + n - 1) % n];
                used[static_cast<std::size_t>(p)] = 1;
                cornerPoint.push_back(p);
                if (p != next) ++edgeFaces[Key(std::min(p, next), std::max(p, next))];
                for (std::int32_t other : {next, prev}) {
                    if (other == p) continue;
                    auto [it, added] = sideCorner.try_emplace(Key(p, other), first + i);
                    if (!added) fans.Join(first + i, it->second);
                }
            }
        }
    for (char u : used) report.points += u;
    Groups loops(mesh.positions.size());
    std::vector<char> onBoundary(mesh.positions.size(), 0);
    for (const auto& [key, count] : edgeFaces) {
        ++report.edges;
        if (count > 2) ++report.nonManifoldEdges;
        if (count != 1) continue;
        ++report.boundaryEdges;
        const auto a = static_cast<std::size_t>(key >> 32), b = static_cast<std::size_t>(key & 0xffffffffu);
        onBoundary[a] = onBoundary[b] = 1;
        loops.Join(a, b);
    }
    for (std::size_t p = 0; p < onBoundary.size(); ++p) report.boundaryLoops += onBoundary[p] && loops.Find(p) == p;
    // A point is manifold when its corners form one fan.
    std::vector<std::size_t> fanOf(mesh.positions.size(), SIZE_MAX);
    std::vector<char> counted(mesh.positions.size(), 0);
    for (std::size_t c = 0; c < cornerCount; ++c) {
        const auto p = static_cast<std::size_t>(cornerPoint[c]);
        const std::size_t fan = fans.Find(c);
        if (fanOf[p] == SIZE_MAX) fanOf[p] = fan;
        else if (fanOf[p] != fan && !counted[p]) counted[p] = 1, ++report.nonManifoldVertices;
    }
    return report;
}

}  // namespace meshx
