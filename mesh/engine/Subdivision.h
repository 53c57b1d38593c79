#pragma once
// A behaviour that rounds the mesh its object shows: when the object wakes, its MeshFilter is made to
// show the subdivided copy, so content can ship a coarse cage and draw the smooth surface.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "meshx/CatmullClark.h"

namespace engine {
class ComponentRegistry;
}

namespace meshx {

class Subdivision : public engine::Behaviour {
public:
    /// Catmull-Clark steps; below 1 the mesh stays as it is.
    int32_t iterations = 1;
    BoundaryInterpolation boundaryInterpolation = BoundaryInterpolation::normal;

    /// Swaps the mesh (copies of one template share the subdivided mesh); throws when the object has no
    /// MeshFilter or the filter no mesh.
    void Awake() override;
};

/// Makes "Subdivision" and its "BoundaryInterpolation" values available to templates.
void RegisterEngineComponents(engine::ComponentRegistry& registry);

}  // namespace meshx
