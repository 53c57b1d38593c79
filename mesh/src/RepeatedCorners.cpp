// Faces whose corners repeat a position, as files exported from modelling tools hold them: a corner
// at the same position as the one before it adds an edge of no length, and its pairing can take other
// faces' partners over. Collapsing such corners gives the face the shape it shows.

#include "meshx/CatmullClark.h"

#include <vector>

namespace meshx {

namespace {

// True when corner i of the face sits where the corner before it does.
bool Repeats(const std::vector<std::int32_t>& pis, std::span<const std::int32_t> face, std::size_t i) {
    const std::int32_t v = face[i], before = face[i == 0 ? face.size() - 1 : i - 1];
    const auto count = static_cast<std::int32_t>(pis.size());
    if (v < 0 || v >= count || before < 0 || before >= count) return false;  // InitHelpers names the fault
    return v != before ? pis[v] == pis[before] : face.size() > 1;
}

bool HasRepeat(const std::vector<std::int32_t>& pis, std::span<const std::int32_t> face) {
    for (std::size_t i = 0; i < face.size(); ++i)
        if (Repeats(pis, face, i)) return true;
    return false;
}

}  // namespace

RepeatedCorners CatmullClark::CollapseRepeatedCorners(MeshX& mesh) {
    RepeatedCorners counts;
    if (!mesh.posIndices) return counts;
    const std::vector<std::int32_t>& pis = *mesh.posIndices;
    for (Submesh& submesh : mesh.submeshes) {
        const RaggedArray<std::int32_t>& faces = submesh.faces;
        std::int32_t f = 0;
        while (f < faces.Count() && !HasRepeat(pis, faces[f])) ++f;
        if (f == faces.Count()) continue;
        RaggedArray<std::int32_t> kept;
        kept.Reserve(faces.Count(), faces.ItemCount());
        counts.faceIndex.resize(mesh.submeshes.size());
        std::vector<std::int32_t>& index = counts.faceIndex[static_cast<std::size_t>(&submesh - mesh.submeshes.data())];
        index.assign(static_cast<std::size_t>(faces.Count()), -1);
        for (std::int32_t k = 0; k < f; ++k) {
            index[static_cast<std::size_t>(k)] = k;
            kept.Add(faces[k]);
        }
        std::vector<std::int32_t> face;
        for (; f < faces.Count(); ++f) {
            const std::span<const std::int32_t> corners = faces[f];
            if (!HasRepeat(pis, corners)) {
                index[static_cast<std::size_t>(f)] = kept.Count();
                kept.Add(corners);
                continue;
            }
            face.clear();
            for (std::size_t i = 0; i < corners.size(); ++i)
                if (!Repeats(pis, corners, i)) face.push_back(corners[i]);
            if (face.size() >= 3) {
                index[static_cast<std::size_t>(f)] = kept.Count();
                kept.Add(std::span<const std::int32_t>(face));
                ++counts.collapsed;
            } else {
                ++counts.dropped;
            }
        }
        submesh.faces = std::move(kept);
    }
    if ((counts.collapsed > 0 || counts.dropped > 0) && mesh.helpersInited()) mesh.InitHelpers();
    return counts;
}

}  // namespace meshx
