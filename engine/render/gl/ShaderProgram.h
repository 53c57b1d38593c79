#pragma once
// A linked vertex and fragment shader. Sources are written once, in the common ground of GLSL 3.30 core
// and GLSL ES 3.00, without a version line: the program puts the one its context wants in front.
#include <string_view>
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class ShaderProgram {
public:
    /// Throws GlError with the compiler's log, naming `name`, when a stage does not build or link.
    ShaderProgram(const Api& gl, bool gles, std::string_view name, std::string_view vertexSource,
                  std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { gl->UseProgram(program); }
    /// -1 for a uniform the program lacks (or one the compiler dropped as unused).
    GLint Uniform(const char* uniformName) const { return gl->GetUniformLocation(program, uniformName); }

private:
    const Api* gl;
    GLuint program = 0;
};

}  // namespace engine::gl
