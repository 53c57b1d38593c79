#pragma once
// The one component that says which mesh a scene object shows. The renderer on the same object draws
// whatever it holds, so swapping the mesh here (a subdivided copy, say) changes the picture.
#include <memory>
#include "engine/core/Component.h"
#include "engine/render/Primitives.h"
#include "engine/render/TriangleMesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    /// The displayed mesh, or null when none is set. Shared and never changed in place: showing another
    /// mesh means pointing at another one.
    std::shared_ptr<const TriangleMesh> sharedMesh;

    /// Shows one of the shared procedural shapes.
    void SetPrimitive(PrimitiveType type) { sharedMesh = Primitives::Get(type); }
};

}  // namespace engine
