#pragma once
// A triangle mesh uploaded once: positions and normals interleaved in one buffer, every submesh's
// indices after each other in another. A mesh without normals gets smooth ones made from its faces.
#include <cstdint>
#include <vector>
#include "engine/render/TriangleMesh.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class GpuMesh {
public:
    /// Attribute locations that the mesh shaders declare.
    static constexpr GLuint kPositionLocation = 0;
    static constexpr GLuint kNormalLocation = 1;

    GpuMesh(const Api& gl, const TriangleMesh& mesh);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&&) = delete;
    GpuMesh(const GpuMesh&) = delete;

    /// Draws every submesh with the bound program.
    void Draw() const;

private:
    const Api* gl;
    GLuint vertexArray = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

}  // namespace engine::gl
