// Uses the installed meshx: one step on a unit square must give four quads.
#include <meshx/CatmullClark.h>

int main() {
    meshx::MeshX square;
    square.content = meshx::VertexContent::pos;
    square.StartBuilding();
    for (float p : {0.0f, 1.0f, 2.0f, 3.0f}) {
        meshx::Vertex v;
        v.position = {p == 1.0f || p == 2.0f ? 1.0f : 0.0f, p >= 2.0f ? 1.0f : 0.0f, 0.0f};
        square.AddVertex(v, true);
    }
    square.submeshes.push_back(meshx::Submesh{meshx::RaggedArray<std::int32_t>{{0, 1, 2, 3}}});
    square.FinishBuilding();
    const meshx::MeshX result = meshx::CatmullClark::Subdivide(square);
    return result.submeshes[0].faces.Count() == 4 && result.positions.size() == 9 ? 0 : 1;
}
