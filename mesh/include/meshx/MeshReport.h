#pragma once

#include "meshx/MeshX.h"

#include <cstdint>

namespace meshx {

/// The shape of a mesh's surface, counted over positions (split vertices at a seam are one point).
struct MeshReport {
    std::int64_t points = 0;               ///< positions used by some face
    std::int64_t edges = 0;                ///< distinct position pairs joined by a face side
    std::int64_t faces = 0;
    std::int64_t boundaryEdges = 0;        ///< edges of one face
    std::int64_t boundaryLoops = 0;        ///< connected runs of boundary edges
    std::int64_t nonManifoldEdges = 0;     ///< edges of three faces or more
    std::int64_t nonManifoldVertices = 0;  ///< points whose faces form more than one fan
    std::int64_t degenerateFaces = 0;      ///< faces that meet one position twice
    /// points - edges + faces: 2 for a closed sphere-like surface, 1 for a disc.
    std::int64_t eulerCharacteristic() const { return points - edges + faces; }
};

/// Counts the report in time linear in the mesh size (hashing position pairs).
MeshReport ReportMesh(const MeshX& mesh);

}  // namespace meshx
