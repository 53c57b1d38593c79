#pragma once

#include "meshx/Edge.h"
#include "meshx/MeshX.h"
#include "meshx/Vertex.h"
#include "meshx/VertexContent.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace meshx {

namespace detail {
struct Step;
struct StepRecord;
}  // namespace detail

/// How boundary points of a subdivision move.
enum class BoundaryInterpolation : std::int32_t {
    normal = 0,         ///< boundary points are smoothed along the boundary
    fixCorners = 1,     ///< points with a single face corner stay
    fixBoundaries = 2,  ///< every boundary point stays
};

/// Options of a subdivision (also reachable as `CatmullClark::Options`).
struct Options {
    BoundaryInterpolation boundaryInterpolation = BoundaryInterpolation::normal;
    /// Threads a step is split over; the result is the same for any count. Below 1 means 1.
    std::int32_t threads = 1;
};

/// Where the several-step call of `CatmullClark::Subdivide` stands: told before each step and after it.
struct StepProgress {
    std::int32_t step = 0;      ///< 1 for the first step
    std::int32_t steps = 0;     ///< steps in the call
    std::int64_t facesIn = 0;   ///< faces of the step's source
    bool done = false;          ///< false before the step, true after it
};
/// Receives the progress of a several-step call on the calling thread; it must not throw.
using StepHook = std::function<void(const StepProgress&)>;

/// Faces that `CatmullClark::CollapseRepeatedCorners` changed.
struct RepeatedCorners {
    std::int64_t collapsed = 0;  ///< faces that lost corners and kept three or more
    std::int64_t dropped = 0;    ///< faces left with fewer than three corners, removed
    /// Per submesh that changed, each of its faces' index after the collapse, or -1 where it was
    /// removed; empty for a submesh left as it was (and when nothing changed at all).
    std::vector<std::vector<std::int32_t>> faceIndex;
};

/// Catmull-Clark subdivision of a `MeshX`: every face of n vertices becomes n quads. Texture and colour
/// seams keep their per-vertex attributes apart; boundaries follow `Options`.
class CatmullClark {
public:
    static constexpr std::int32_t keyBitsSubmeshes = 6;
    static constexpr std::int32_t keyBitsSubmeshFaces = 29 - keyBitsSubmeshes;
    static constexpr std::int32_t keyMaxSubmeshes = 1 << keyBitsSubmeshes;
    static constexpr std::int32_t keyMaxSubmeshFaces = 1 << keyBitsSubmeshFaces;
    /// The attributes stored per position.
    static constexpr VertexContent maskPosition = VertexContent::pos | VertexContent::normal;
    /// The attributes stored per vertex.
    static constexpr VertexContent maskVertex = VertexContent::tangent | VertexContent::uv0 | VertexContent::uv1 |
                                                VertexContent::uv2 | VertexContent::uv3 | VertexContent::color;

    using BoundaryInterpolation = meshx::BoundaryInterpolation;
    using Options = meshx::Options;

    /// A point's key: (submesh, face, edge) packed into one integer.
    using PointKey = std::uint64_t;

    /// How keys pack a mesh's submesh, face and edge indices. The narrow layout (6 submesh bits, 2 edge
    /// bits, an edge index of a one-submesh mesh filling the submesh bits too) keys every mesh of up to
    /// 64 submeshes, faces of up to 4 vertices where there are several submeshes and up to 256 where
    /// there is one; `For` widens the fields only for a mesh beyond that, so keys within those bounds
    /// keep their values.
    struct KeyLayout {
        std::int32_t submeshBits = keyBitsSubmeshes;
        std::int32_t edgeBits = 2;
        /// The narrowest layout, never below the narrow one, that gives every point of `mesh` its own key.
        static KeyLayout For(const MeshX& mesh);
        /// Bits a key takes for a face index below `faces`.
        std::int32_t Bits(std::int64_t faces) const;
        PointKey FacePoint(std::int32_t si, std::int32_t fi) const;
        PointKey EdgePoint(std::int32_t si, std::int32_t fi, std::int32_t ei) const;
    };

    /// A vertex and the key of the point it belongs to.
    struct VertexKeyPair {
        Vertex vertex;
        PointKey key = 0;
    };

    /// Ties a mesh under construction to the keys of its new points.
    class MeshVertices {
    public:
        /// The mesh being built; assigned by the caller.
        MeshX* mesh = nullptr;
        /// Key of a point to the index of its vertex in `mesh`.
        std::unordered_map<PointKey, std::int32_t> vertexIndices;

        /// Adds one position and one vertex per pair on it; each pair's key then names its vertex.
        void AddVertices(const Vertex& position, std::span<const VertexKeyPair> vertexPairs);
        /// The vertex registered for `key`, read with `mask`; an unknown key throws `MissingKey`.
        Vertex GetVertex(PointKey key, VertexContent mask) const;
    };

    /// Removes every corner at the same position as the corner before it in its face (the last corner's
    /// successor being the first); a face left with fewer than three corners is removed. Other faces
    /// keep their order and vertices. Rebuilds the helpers when they existed and a face changed.
    static RepeatedCorners CollapseRepeatedCorners(MeshX& mesh);
    /// One step; collapses repeated corners of the source and builds its helpers and per-position
    /// normals first when it lacks them.
    static MeshX Subdivide(MeshX& mesh, Options options = {});
    /// `iterations` steps, the result named after the source with "/s" and the count, `onStep` told
    /// before and after each. Below one step the result is a copy of the source, untouched.
    static MeshX Subdivide(MeshX& mesh, std::int32_t iterations, Options options = {},
                           const StepHook& onStep = {});
    /// The same into `out`, a mesh the caller keeps: its arrays are reused where they are large enough,
    /// so a call repeated on a mesh of the same size allocates no new output. The steps before the last
    /// write into a mesh kept per thread while it is small (64 MiB). `out` must not be `mesh`.
    static void Subdivide(MeshX& mesh, std::int32_t iterations, Options options, MeshX& out,
                          const StepHook& onStep = {});

    /// Key of the face point of face `fi` of submesh `si`, in the narrow layout.
    static PointKey GetFacePointKey(std::int32_t si, std::int32_t fi);
    static PointKey GetFacePointKey(Face f) { return GetFacePointKey(f.submesh, f.index); }
    /// Key of the edge point of edge `ei` of face `fi` of submesh `si`, in the narrow layout.
    static PointKey GetEdgePointKey(std::int32_t si, std::int32_t fi, std::int32_t ei);
    static PointKey GetEdgePointKey(Edge e) { return GetEdgePointKey(e.face.submesh, e.face.index, e.index); }
    /// Bundles a vertex and a key.
    static VertexKeyPair Pair(const Vertex& v, PointKey k) { return VertexKeyPair{v, k}; }
    /// Refuses a mesh that one step cannot index: a result of more face corners or points than 32-bit
    /// indices count, or keys of `KeyLayout::For` wider than 64 bits. Throws `KeyLimitExceeded` saying
    /// what would overflow. Any number of submeshes and faces of any length pass.
    static void CheckForVertexKeys(const MeshX& mesh);

private:
    friend class SubdivisionPlan;

    /// What the one-step form does to its source before the step: repeated corners collapsed, helpers
    /// and per-position normals built where absent, key limits and table sizes checked.
    static void Prepare(MeshX& mesh, std::int32_t threads);
    /// One step on a mesh whose topology is built and current and whose normals are per position. With
    /// `deriveTopology`, the result carries the flat topology for its own step where the source's
    /// allows reading it off.
    static void SubdivideStep(const MeshX& mesh, Options options, bool deriveTopology, MeshX& result,
                              detail::StepRecord* record = nullptr);
    /// The several-step form, its steps taking turns between `out` and `between`, the last into `out`.
    static void SubdivideSteps(MeshX& mesh, std::int32_t iterations, Options options, MeshX& out, MeshX& between,
                               const StepHook& onStep);
    /// The passes' view of a step over `mesh`, whose edges `type` and `pointVertex` describe, the result's
    /// vertices numbered by `resultPis`.
    static detail::Step StepOver(const MeshX& mesh, std::int32_t positions, const std::int8_t* type,
                                 const std::int32_t* pointVertex, const std::int32_t* resultPis,
                                 const UninitializedVector<std::int32_t>& strays, std::int32_t strayBase,
                                 bool seamless, Options options, const std::vector<float>& edgeSharpness,
                                 const std::vector<float>& vertexSharpness);
    /// The sharpness of each corner's edge and each position of `mesh`, both empty without creases.
    template <class EndOf>
    static void SharpnessOf(const MeshX& mesh, const std::int8_t* type, const std::int32_t* start,
                            const EndOf& endOf, std::vector<float>& edgeSharpness,
                            std::vector<float>& vertexSharpness);
};

}  // namespace meshx
