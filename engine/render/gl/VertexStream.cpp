#include "engine/render/gl/VertexStream.h"

#include <cstdint>

namespace engine::gl {

VertexStream::VertexStream(const Api& api, std::initializer_list<GLint> components) : gl(&api) {
    for (GLint c : components) floatsPerVertex += c;
    api.GenVertexArrays(1, &vertexArray);
    api.BindVertexArray(vertexArray);
    api.GenBuffers(1, &buffer);
    api.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // Components {2, 2, 4} make 8 floats per vertex: a stride of 32 bytes, with offsets 0, 8 and
    // 16.
    const auto stride = static_cast<GLsizei>(floatsPerVertex * static_cast<GLint>(sizeof(float)));
    GLuint location = 0;
    std::uintptr_t offset = 0;
    for (GLint c : components) {
        api.EnableVertexAttribArray(location);
        api.VertexAttribPointer(location, c, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        ++location;
        offset += static_cast<std::uintptr_t>(c) * sizeof(float);
    }
    api.BindVertexArray(0);
}

VertexStream::~VertexStream() {
    gl->DeleteBuffers(1, &buffer);
    gl->DeleteVertexArrays(1, &vertexArray);
}

void VertexStream::Bind() const {
    gl->BindVertexArray(vertexArray);
    // The vertex array does not record the GL_ARRAY_BUFFER binding, so without this line Draw
    // would upload into whichever buffer was bound last.
    gl->BindBuffer(GL_ARRAY_BUFFER, buffer);
}

void VertexStream::Draw(const std::vector<float>& vertices) const {
    gl->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STREAM_DRAW);
    gl->DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / static_cast<std::size_t>(floatsPerVertex)));
}

void VertexStream::DrawBlended(const std::vector<float>& vertices) const {
    gl->Enable(GL_DEPTH_TEST);
    gl->DepthMask(GL_FALSE);
    gl->Disable(GL_CULL_FACE);
    gl->Enable(GL_BLEND);
    gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Bind();
    Draw(vertices);
    gl->DepthMask(GL_TRUE);
    gl->BindVertexArray(0);
}

}  // namespace engine::gl
