/*
 * Memoises subdivided meshes per world, keyed by source address, step count and boundary rule; a
 * hit skips the subdivision.
 */
#include "mesh/engine/SubdivisionCache.h"

#include "mesh/engine/EngineSubdivision.h"

namespace meshx {

SubdivisionCache& SubdivisionCache::In(engine::World& world) {
    if (auto* cache = world.GetSystem<SubdivisionCache>()) return *cache;
    return world.AddSystem(std::make_unique<SubdivisionCache>());
}

std::shared_ptr<const engine::TriangleMesh> SubdivisionCache::Get(
    const std::shared_ptr<const engine::TriangleMesh>& source, int32_t iterations, CatmullClark::Options options) {
    // The thread count is left out of the key because it does not alter the result.
    const Key key{source.get(), iterations, options.boundaryInterpolation};
    auto it = entries.find(key);
    // Subdivide runs before the insertion, so if it throws, no entry is left behind.
    if (it == entries.end())
        it = entries.emplace(key, Entry{source, std::make_shared<const engine::TriangleMesh>(
                                                     Subdivide(*source, iterations, options))}).first;
    return it->second.result;
}

}  // namespace meshx
