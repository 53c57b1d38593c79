#pragma once

// Subdivision split in two: the topology of the result, worked out once, and the values of its
// points, computed again from a base mesh's whenever they change (an animated mesh of fixed faces).

#include "meshx/CatmullClark.h"
#include "meshx/MeshX.h"
#include "meshx/VertexContent.h"

#include <cstdint>
#include <memory>

namespace meshx {

/// Everything `CatmullClark::Subdivide(mesh, steps, options)` decides from the faces of `mesh`: the
/// result's faces, submeshes, vertices and name, and each step's point rules. `Evaluate` then computes
/// the result's positions, normals, tangents, texture coordinates and colours from a base mesh with
/// the same faces, bit for bit what the full call gives, on any number of threads.
class SubdivisionPlan {
public:
    /// Plans `steps` steps of `mesh` (a copy is prepared as the full call prepares its source; the
    /// caller's mesh is left as it is). Below one step the plan copies the base's values.
    SubdivisionPlan(const MeshX& mesh, std::int32_t steps, Options options = {});
    ~SubdivisionPlan();
    SubdivisionPlan(SubdivisionPlan&&) noexcept;
    SubdivisionPlan& operator=(SubdivisionPlan&&) noexcept;

    std::int32_t steps() const;
    const Options& options() const;
    /// The result's topology: faces, submeshes, `posIndices`, name, content, per-position normals.
    /// Its attribute arrays are empty.
    const MeshX& Topology() const;

    /// Computes the attributes in `mask` of the result from `base`, which must have the planned mesh's
    /// positions, vertices and content (its faces are not read again). `out` is the caller's: given
    /// one that does not have the result's topology yet, it gets it and its arrays are sized; after
    /// that, calls write into its arrays in place and allocate nothing. Attributes outside `mask` are
    /// left as they were. Throws `InvalidOperation` for a base of other counts or content.
    void Evaluate(const MeshX& base, MeshX& out, VertexContent mask = VertexContent::full);

private:
    struct Levels;
    std::unique_ptr<Levels> levels;
};

}  // namespace meshx
