#pragma once

#include <cstdint>

namespace meshx {

/// Names one face: its submesh and its index within that submesh.
struct Face {
    std::int32_t submesh = 0;
    std::int32_t index = 0;
    bool operator==(const Face&) const = default;
};

/// One directed edge of one face: from the face's vertex at `index` to the vertex after it.
struct Edge {
    Face face;
    std::int32_t index = -1;  ///< position of the start vertex in the face; -1 for no edge

    /// Face (0, 0), index -1: "no edge".
    static const Edge Invalid;

    /// True unless this is `Invalid`.
    bool IsValid() const { return index != -1; }
    bool operator==(const Edge&) const = default;
};

inline const Edge Edge::Invalid{Face{0, 0}, -1};

/// How an edge meets its neighbour. The seam values are bits: 3 means both ends are split.
enum class EdgeType : std::int32_t {
    boundary = -1,  ///< no neighbour
    back = -2,      ///< second edge of a pair; its partner carries the type
    solid = 0,      ///< both faces use the same vertices at both ends
    seam0 = 1,      ///< different vertices (at one position) at this edge's start
    seam1 = 2,      ///< different vertices (at one position) at this edge's end
};

}  // namespace meshx
