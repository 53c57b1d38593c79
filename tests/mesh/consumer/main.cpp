// Uses the installed meshx: one step on a unit square must give four quads, and the file formats must
// write them and read them back.
#include <meshx/CatmullClark.h>
#include <mesh/io/MeshFile.h>
#include <cstdio>
#include <iostream>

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
    meshx::NamedMesh result{meshx::CatmullClark::Subdivide(square), {}};
    if (result.mesh.submeshes[0].faces.Count() != 4 || result.mesh.positions.size() != 9) return 1;
    meshx::WriteMeshFile(result, "consumer.glb", std::cout);
    const meshx::NamedMesh back = meshx::ReadMeshFile("consumer.glb", false);
    std::remove("consumer.glb");
    return back.mesh.submeshes[0].faces.Count() == 4 ? 0 : 1;
}
