#include "meshx/CatmullClark.h"

#include <string>

namespace meshx {

void CatmullClark::MeshVertices::AddVertices(const Vertex& position, std::span<const VertexKeyPair> vertexPairs) {
    if (!mesh) throw AbsentObject("MeshVertices.AddVertices: no mesh is assigned");
    const std::int32_t pi = mesh->AddPosition(position);
    for (const VertexKeyPair& pair : vertexPairs) {
        // The vertex is copied because its posIndex must be replaced by the shared one; passing
        // false to AddVertex then keeps it from appending a second position.
        Vertex v = pair.vertex;
        v.posIndex = pi;
        vertexIndices[pair.key] = mesh->AddVertex(v, false);
    }
}

Vertex CatmullClark::MeshVertices::GetVertex(PointKey key, VertexContent mask) const {
    if (!mesh) throw AbsentObject("MeshVertices.GetVertex: no mesh is assigned");
    const auto it = vertexIndices.find(key);
    if (it == vertexIndices.end()) throw MissingKey("MeshVertices.GetVertex: no vertex for key " + std::to_string(key));
    return mesh->GetVertex(it->second, mask);
}

}  // namespace meshx
