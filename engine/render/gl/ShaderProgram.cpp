/*
 * Builds a GL program from two sources and reports failures as exceptions carrying the driver's
 * log. The constructor picks the header, compiles both stages through Compile, links them and
 * drops the shader objects. When it throws, the destructor does not run, so each failure path
 * deletes what was created up to then.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <string>
#include <fmt/format.h>

namespace engine::gl {
namespace {

constexpr std::string_view kDesktopHeader = "#version 330 core\n";
// GLSL ES fragment shaders have no default float precision, so the header sets one.
constexpr std::string_view kEsHeader = "#version 300 es\nprecision highp float;\n";

GLuint Compile(const Api& gl, GLenum stage, std::string_view header, std::string_view source, std::string_view name) {
    const GLuint shader = gl.CreateShader(stage);
    const GLchar* parts[] = {header.data(), source.data()};
    // Lengths are passed because a string_view need not end in a zero byte. The header goes first,
    // as #version must come before any other code.
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
    gl.ShaderSource(shader, 2, parts, lengths);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.DeleteShader(shader);
        throw GlError(fmt::format("shader {} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const Api& api, bool gles, std::string_view name, std::string_view vertexSource,
                             std::string_view fragmentSource)
    : gl(&api) {
    const std::string_view header = gles ? kEsHeader : kDesktopHeader;
    const GLuint vs = Compile(api, GL_VERTEX_SHADER, header, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = Compile(api, GL_FRAGMENT_SHADER, header, fragmentSource, name);
    } catch (...) {
        api.DeleteShader(vs);
        throw;
    }
    program = api.CreateProgram();
    api.AttachShader(program, vs);
    api.AttachShader(program, fs);
    api.LinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    GLint ok = GL_FALSE;
    api.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        api.GetProgramInfoLog(program, sizeof log, nullptr, log);
        api.DeleteProgram(program);
        throw GlError(fmt::format("shader {} (link): {}", name, log));
    }
}

ShaderProgram::~ShaderProgram() { gl->DeleteProgram(program); }

}  // namespace engine::gl
