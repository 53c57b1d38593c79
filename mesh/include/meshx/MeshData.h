#pragma once

#include <cstdint>

namespace meshx {

/// Placeholder mesh data with a subdivision entry that does nothing.
class MeshData {
public:
    /// Returns `meshData` itself; `iterations` is not used.
    static MeshData& Subdivide(MeshData& meshData, std::int32_t iterations);
};

}  // namespace meshx
