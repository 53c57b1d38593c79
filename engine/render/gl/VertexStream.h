#pragma once
// A vertex array over one buffer of interleaved floats that a pass refills before every draw. The
// attributes sit at locations 0, 1, 2, ... in the order given, packed one after the other.
#include <initializer_list>
#include <vector>
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class VertexStream {
public:
    /// `components` holds each attribute's float count, by location.
    VertexStream(const Api& gl, std::initializer_list<GLint> components);
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    /// Binds the vertex array and the buffer, as Draw needs.
    void Bind() const;
    /// Uploads whole vertices and draws them as triangles.
    void Draw(const std::vector<float>& vertices) const;
    /// Binds, uploads and draws them see-through over the depth buffer, both faces, without writing
    /// depth; then restores depth writes and unbinds. The particles and the contact shadows draw so.
    void DrawBlended(const std::vector<float>& vertices) const;

private:
    const Api* gl;
    GLuint vertexArray = 0, buffer = 0;
    GLint floatsPerVertex = 0;  // the sum of the attributes' components
};

}  // namespace engine::gl
