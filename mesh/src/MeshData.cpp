/*
 * Hands the caller's mesh back by reference, unchanged, whatever iteration count is passed.
 */
#include "meshx/MeshData.h"

namespace meshx {

MeshData& MeshData::Subdivide(MeshData& meshData, std::int32_t /*iterations*/) {
    return meshData;
}

}  // namespace meshx
