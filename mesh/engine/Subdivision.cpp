/*
 * Gives a waking object a subdivided mesh from its world's cache, and registers the component and
 * its enum for templates. Objects with the same source mesh and settings therefore end up pointing
 * at one shared result.
 */
#include "mesh/engine/Subdivision.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "mesh/engine/EngineSubdivision.h"
#include "mesh/engine/SubdivisionCache.h"

namespace meshx {

void Subdivision::Awake() {
    if (iterations < 1) return;
    MeshFilter& filter = CheckMeshFilter(&gameObject());
    // Get reads sharedMesh as the source before the assignment replaces it; a second Awake would
    // therefore subdivide the already rounded mesh again.
    filter.sharedMesh = SubdivisionCache::In(gameObject().world()).Get(filter.sharedMesh, iterations,
                                                                      {boundaryInterpolation});
}

void RegisterEngineComponents(engine::ComponentRegistry& registry) {
    registry.Enum<BoundaryInterpolation>("BoundaryInterpolation",
                                         {{"normal", BoundaryInterpolation::normal},
                                          {"fixCorners", BoundaryInterpolation::fixCorners},
                                          {"fixBoundaries", BoundaryInterpolation::fixBoundaries}});
    registry.Register<Subdivision>("Subdivision")
        .Field("iterations", &Subdivision::iterations)
        .Field("boundaryInterpolation", &Subdivision::boundaryInterpolation);
}

}  // namespace meshx
