#pragma once

// A polygon mesh that keeps positions, vertices and faces apart: several vertices may share one
// position, so a texture seam or a hard edge splits vertices without splitting the surface.

#include "meshx/Crease.h"
#include "meshx/Edge.h"
#include "meshx/MeshWalk.h"
#include "meshx/RaggedArray.h"
#include "meshx/Submesh.h"
#include "meshx/TriangleMeshArrays.h"
#include "meshx/UninitializedVector.h"
#include "meshx/Vec.h"
#include "meshx/Vertex.h"
#include "meshx/VertexContent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meshx {

/// Receives one line of text (without a line break) per call.
using LineSink = std::function<void(std::string_view)>;

/// Result of welding per-vertex positions: the distinct positions in order of first use, and each
/// vertex's index into them.
struct WeldedPositions {
    std::vector<Vec3> positions;
    std::vector<std::int32_t> posIndices;
};

/// Polygon mesh with shared positions, split vertices and faces grouped in submeshes.
///
/// An attribute array holds data only when its bit is set in `content`; the others stay empty and
/// untouched. While `buildMode` is set the arrays grow through `AddPosition` and `AddVertex`; otherwise
/// their lengths are fixed. The helper tables (`positionVertices`, `vertexEdges` and the neighbour
/// pairing) exist after `InitHelpers` and are not kept up to date by later edits.
class MeshX {
public:
    /// One entry per position; used by the position operations whatever `content` says.
    std::vector<Vec3> positions;
    /// One entry per vertex: the index of its position. Absent until the mesh holds vertex data.
    std::optional<std::vector<std::int32_t>> posIndices;
    /// One per vertex, or one per position when `normalPerPosition` is set (with `normal`).
    std::vector<Vec3> normals;
    /// One per vertex (with `tangent`).
    std::vector<Vec3> tangents;
    /// One per vertex (with `uv0` to `uv3`).
    std::vector<Vec2> uvs0;
    std::vector<Vec2> uvs1;
    std::vector<Vec2> uvs2;
    std::vector<Vec2> uvs3;
    /// One per vertex (with `color`): red, green, blue, alpha.
    std::vector<Vec4> colors;
    /// Which attribute arrays exist.
    VertexContent content = VertexContent::none;
    /// Normals are stored per position instead of per vertex.
    bool normalPerPosition = false;
    /// The mesh's name.
    std::string name;
    /// True between `StartBuilding` and `FinishBuilding`.
    bool buildMode = false;
    /// The faces.
    std::vector<Submesh> submeshes;
    /// Semi-sharp edges and corners for subdivision, by position; a pair listed twice takes the later.
    std::vector<Crease> creases;
    std::vector<SharpCorner> sharpCorners;
    /// After `InitHelpers`: per position, the vertices at it, ascending.
    std::optional<RaggedArray<std::int32_t>> positionVertices;
    /// After `InitHelpers`: per vertex, the edge of each face containing it that starts at it, in face
    /// walk order (a face listing the vertex twice gives its first occurrence only).
    std::optional<RaggedArray<Edge>> vertexEdges;

    /// Empty mesh: no content, no vertex data, no submeshes.
    MeshX() = default;
    /// Builds a finished mesh from a triangle mesh: positions welded exactly (first use first), the
    /// present attributes copied (tangent w dropped), each submesh's triangles merged into quads when
    /// every consecutive pair shares an edge. No helpers.
    explicit MeshX(const TriangleMeshArrays& mesh);

    // --- Building and vertex access ---

    /// Length of `posIndices`, or -1 while it is absent.
    std::int32_t vertexCount() const;
    /// Faces over all submeshes.
    std::int64_t faceCount() const;
    /// Replaces the arrays of `content` and `posIndices` by empty growable ones and sets `buildMode`.
    void StartBuilding();
    /// Fixes the arrays and clears `buildMode`.
    void FinishBuilding();
    /// Appends `v.position` (and `v.normal` with per-position normals); returns the new position's index.
    std::int32_t AddPosition(const Vertex& v);
    /// Appends a vertex at a new position (`addPosition`) or at `v.posIndex`; returns its index.
    std::int32_t AddVertex(const Vertex& v, bool addPosition);
    /// Overwrites position `pi` (and its normal with per-position normals).
    void SetPosition(std::int32_t pi, const Vertex& v);
    /// Overwrites vertex `vi`, and its position too when `setPosition` is set.
    void SetVertex(std::int32_t vi, const Vertex& v, bool setPosition);
    /// Position `pi` as a vertex: position, and normal when normals are per position.
    Vertex GetPosition(std::int32_t pi) const;
    /// Vertex `vi` with the attributes in `mask` AND `content`; `posIndex` always.
    Vertex GetVertex(std::int32_t vi, VertexContent mask) const;
    /// `GetVertex(i, full)` for each index.
    std::vector<Vertex> GetVertices(std::span<const std::int32_t> indices) const;
    /// Turns per-vertex normals into unit-length means per position; builds the helpers when absent.
    void MakeNormalPerPosition();

    // --- Faces, edges and neighbours ---

    /// Every face, submeshes ascending, faces ascending.
    FaceWalk IterAllFaces() const { return FaceWalk(*this); }
    /// Every face edge, faces in `IterAllFaces` order, edges by index.
    EdgeWalk IterAllEdges() const { return EdgeWalk(*this); }
    /// The face's own vertex indices (a view into its submesh).
    std::span<const std::int32_t> GetFaceVertexIndices(Face f) const;
    /// Start vertex and end vertex (successor of the start vertex's first occurrence in the face).
    std::array<std::int32_t, 2> GetEdgeVertexIndices(Edge e) const;
    /// Index of the first entry equal to `v`, or -1.
    static std::int32_t GetIndexInFace(std::span<const std::int32_t> face, std::int32_t v);
    /// The entry `shift` places after the first occurrence of `v` (from index -1 when absent).
    static std::int32_t GetNextInFace(std::span<const std::int32_t> face, std::int32_t v, std::int32_t shift);
    /// The edge `shift` places further round the same face.
    Edge GetNextInFace(Edge edge, std::int32_t shift) const;
    /// Builds `positionVertices`, `vertexEdges` and the neighbour pairing from the current faces, split
    /// over `threads` (the same tables for any count).
    void InitHelpers(std::int32_t threads = 1);
    /// True when the helpers exist.
    bool helpersInited() const { return positionVertices.has_value(); }
    /// The edge paired with `e`, or `Edge::Invalid`.
    Edge GetNeighbor(Edge e) const;
    /// How `e` meets its neighbour.
    EdgeType GetEdgeType(Edge e) const;
    /// Turns a triangle list into quads when every consecutive pair shares an edge, else into triangles.
    static RaggedArray<std::int32_t> TrianglesToFaces(std::span<const std::int32_t> triangles);
    /// Fan triangulation of every face: (f0, f1, f2), (f0, f2, f3), ...
    static std::vector<std::int32_t> FacesToTriangles(const RaggedArray<std::int32_t>& faces);
    /// Welds per-vertex positions by exact float equality (+0 equals -0, NaN equals nothing),
    /// distinct positions in order of first use.
    static WeldedPositions WeldPositions(std::span<const Vec3> vertexPositions);

    // --- Conversion, averaging and dump ---

    /// Per-vertex arrays and triangle lists for a triangle mesh: vertex v is mesh vertex v, tangent
    /// w is 1, normals per position are spread to their vertices, faces fan-triangulated.
    TriangleMeshArrays ConvertToTriangleMeshArrays() const;
    /// Mean of `ps`: sum divided by the count.
    static Vec3 AverageVectors(std::span<const Vec3> ps);
    /// Weighted mean of `ps`; `weights` must be at least as long as `ps`.
    static Vec3 AverageVectors(std::span<const Vec3> ps, std::span<const float> weights);
    /// Mean of the attributes in `mask` AND `content`: positions, texture coordinates and colours divided
    /// by the count, normals and tangents as unit-length sums.
    Vertex Average(std::span<const Vertex> vs, VertexContent mask) const;
    /// Weighted form of `Average`; `weights` must be at least as long as `vs`.
    Vertex Average(std::span<const Vertex> vs, VertexContent mask, std::span<const float> weights) const;
    /// Adds a fully sharp crease on every edge whose two faces' normals are more than `degrees` apart
    /// (builds the helpers when absent); returns how many it added.
    std::int64_t MarkCreasesOverAngle(float degrees);
    /// Writes positions, vertices and faces as text, one line per call of `sink`.
    void Trace(const LineSink& sink) const;

private:
    friend class CatmullClark;
    friend class SubdivisionPlan;

    /// Flat topology built by `InitHelpers`, in global corner ids: the corners of all faces numbered in
    /// edge walk order. Valid exactly as long as the helpers are.
    struct Corners {
        std::vector<std::int32_t> submeshFaceBase;    ///< per submesh + 1: global id of its first face
        std::vector<std::int32_t> submeshCornerBase;  ///< per submesh + 1: global id of its first corner
        /// Every face has four corners: corner g is in face g / 4, and the two face tables stay empty.
        bool quadsOnly = true;
        /// Every link runs both ways between two different corners, and every face has three or more
        /// corners at distinct positions: a subdivision step can then read its result's topology off
        /// this one.
        bool derivable = false;
        UninitializedVector<std::int32_t> faceStart;          ///< per global face + 1: its first corner
        UninitializedVector<std::int32_t> face;               ///< per corner: its global face
        /// Per corner: the edge's start vertex; empty with one submesh, whose faces' items are the starts.
        UninitializedVector<std::int32_t> start;
        /// Per corner: the edge's end vertex; empty where no face repeats a vertex, every end then
        /// being the next corner's start.
        UninitializedVector<std::int32_t> end;
        UninitializedVector<std::int32_t> outgoingStart;      ///< per position + 1: offsets into `outgoing`
        /// Per position: the `vertexEdges` entries of its vertices, in `positionVertices` order.
        UninitializedVector<std::int32_t> outgoing;

        std::int32_t FaceOf(std::int32_t corner) const { return quadsOnly ? corner >> 2 : face[corner]; }
        std::int32_t FirstCorner(std::int32_t f) const { return quadsOnly ? 4 * f : faceStart[f]; }
        std::int32_t NextCorner(std::int32_t g) const {
            if (quadsOnly) return (g & 3) == 3 ? g - 3 : g + 1;
            const std::int32_t f = face[g];
            return g + 1 == faceStart[f + 1] ? faceStart[f] : g + 1;
        }
    };

    /// Two triangles (six list entries) that make one quad: `v0` and `v1` name the entries that must be
    /// equal, `vs` the quad's corners.
    struct QuadVariant {
        std::array<std::int32_t, 2> v0;
        std::array<std::int32_t, 2> v1;
        std::array<std::int32_t, 4> vs;
    };
    static const std::array<QuadVariant, 9>& GetQuadVariants();
    static Vertex AverageVertices(std::span<const Vertex> vs, VertexContent c, const float* weights);
    static std::optional<RaggedArray<std::int32_t>> MakeQuadFaces(std::span<const std::int32_t> ts);
    static RaggedArray<std::int32_t> MakeTriangleFaces(std::span<const std::int32_t> ts);
    /// `InitHelpers`, its neighbour search split over `threads`; without `tables` only the flat topology
    /// is built, for a mesh that no caller sees, and `positionVertices` and `vertexEdges` stay absent.
    void BuildTopology(bool tables, std::int32_t threads = 1);
    std::int32_t CornerOf(Edge e, const char* operation) const;
    /// A corner's start and end vertex, read off the tables or the faces where the tables are not kept.
    std::int32_t CornerStart(std::int32_t g) const;
    std::int32_t CornerEnd(std::int32_t g) const;
    Edge EdgeOf(std::int32_t corner) const;
    void RequireHelpers(const char* operation) const;

    /// Per corner: the corner of the neighbouring edge, or -1. Built by `InitHelpers`.
    UninitializedVector<std::int32_t> neighbors;
    Corners corners;
};

}  // namespace meshx
