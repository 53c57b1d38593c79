#pragma once
// One library's Catmull-Clark under benchmark, behind the same three calls: Prepare makes a fresh working
// mesh from the generated one (not timed), Subdivide is the full call from that mesh to the result
// (timed), Release drops the working mesh and any result (not timed). Each library's own mesh is built from the generated mesh once, in the
// constructor, also outside the timing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "bench/mesh/GeneratedMesh.h"

namespace bench {

class Contender {
public:
    virtual ~Contender() = default;
    /// Work done once for a number of steps before any timed call (a plan, a refined topology).
    virtual void Plan(int /*steps*/) {}
    virtual void Prepare() = 0;
    virtual void Subdivide(int steps) = 0;
    /// Faces of the last result.
    virtual int64_t FaceCount() const = 0;
    virtual void Release() = 0;
};

/// Builds a peer library's polygon mesh from a generated one: both peers take add_vertex(point) and
/// add_face(vector of vertex handles). `point` turns a position into the library's point type.
template <class Mesh, class MakePoint> void AddGeneratedMesh(Mesh& mesh, const GeneratedMesh& g, MakePoint point) {
    using Handle = decltype(mesh.add_vertex(point(meshx::Vec3{})));
    std::vector<Handle> vertices;
    vertices.reserve(g.positions.size());
    for (meshx::Vec3 p : g.positions) vertices.push_back(mesh.add_vertex(point(p)));
    const meshx::RaggedArray<int32_t> faces = g.PositionFaces();
    std::vector<Handle> face;
    for (int32_t f = 0; f < faces.Count(); ++f) {
        face.clear();
        for (int32_t p : faces[f]) face.push_back(vertices[p]);
        mesh.add_face(face);
    }
}

/// meshx: the working mesh is a copy of a MeshX without helpers, so the timed steps include building its
/// topology tables; each step is split over `threads`.
std::unique_ptr<Contender> MakeMeshX(const GeneratedMesh& mesh, int threads);
/// OpenMesh's uniform Catmull-Clark on a polygon mesh of float points (attach, steps and detach timed).
std::unique_ptr<Contender> MakeOpenMesh(const GeneratedMesh& mesh);
/// CGAL's Catmull-Clark on a surface mesh of double points.
std::unique_ptr<Contender> MakeCgal(const GeneratedMesh& mesh);
/// OpenSubdiv's uniform Catmull-Clark refinement of the positions.
std::unique_ptr<Contender> MakeOpenSubdiv(const GeneratedMesh& mesh);

/// meshx's full call into a result the contender keeps between calls.
std::unique_ptr<Contender> MakeMeshXKept(const GeneratedMesh& mesh, int threads);
/// meshx's SubdivisionPlan, made once: each call evaluates the positions into arrays kept between calls.
std::unique_ptr<Contender> MakeMeshXPlan(const GeneratedMesh& mesh, int threads);
/// OpenSubdiv refined once; each call interpolates the positions level by level into kept buffers.
std::unique_ptr<Contender> MakeOpenSubdivInterpolate(const GeneratedMesh& mesh);
/// OpenSubdiv's stencil table of the last level, made once; each call evaluates it, split over
/// `threads` threads each its own range, into a kept buffer.
std::unique_ptr<Contender> MakeOpenSubdivStencils(const GeneratedMesh& mesh, int threads);
/// The machine's floor for meshx's output: as many bytes as its full call's result holds, faulted in
/// afresh and written each call (`kept` false), or only written into memory kept between calls.
std::unique_ptr<Contender> MakeOutputFloor(const GeneratedMesh& mesh, bool kept, int threads);

}  // namespace bench
