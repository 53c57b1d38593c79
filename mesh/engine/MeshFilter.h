#pragma once
#include <memory>
#include "engine/core/Component.h"
#include "engine/render/TriangleMesh.h"

namespace meshx {

/// The component that gives a scene object the triangle mesh it displays. The mesh is shared and never
/// changed in place: showing another mesh means pointing at another one.
class MeshFilter : public engine::Component {
public:
    /// The displayed mesh, or null when none is set.
    std::shared_ptr<const engine::TriangleMesh> sharedMesh;
};

}  // namespace meshx
