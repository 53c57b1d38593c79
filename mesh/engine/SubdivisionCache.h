#pragma once
// One subdivided copy per source mesh, step count and boundary rule in a world: every glass of a board
// shows the same rounded mesh, made once, uploaded once.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include "engine/core/World.h"
#include "engine/render/TriangleMesh.h"
#include "meshx/CatmullClark.h"

namespace meshx {

class SubdivisionCache final : public engine::System {
public:
    /// The world's cache, added on first use.
    static SubdivisionCache& In(engine::World& world);

    /// `source` subdivided `iterations` times, made on the first request and kept for the world's life.
    std::shared_ptr<const engine::TriangleMesh> Get(const std::shared_ptr<const engine::TriangleMesh>& source,
                                                    int32_t iterations, CatmullClark::Options options);
    size_t size() const { return entries.size(); }

private:
    using Key = std::tuple<const engine::TriangleMesh*, int32_t, BoundaryInterpolation>;
    struct Entry {
        std::shared_ptr<const engine::TriangleMesh> source;  // held, so its address is never reused
        std::shared_ptr<const engine::TriangleMesh> result;
    };
    std::map<Key, Entry> entries;
};

}  // namespace meshx
