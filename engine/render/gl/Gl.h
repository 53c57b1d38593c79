/*
 * One macro list names the GL functions, and two expansions of it must agree: here it declares the
 * members of a struct of function pointers, and Api::Load in Gl.cpp fills those members by looking
 * up the matching names. Load either returns a full table or throws, so code holding a loaded
 * table calls through it without testing for null. GpuMesh and MeshPass keep the address of the
 * table and not a copy, so it has to stay where it is and outlive them. A call acts on the context
 * current on the calling thread.
 */
#pragma once
// The GL functions the renderer uses, as one table filled at run time from the context's own lookup
// (SDL_GL_GetProcAddress, eglGetProcAddress). Keeping to this short list keeps the renderer inside what
// GL 3.3 core, GLES 3 and WebGL2 share, and needs no loader library.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2: the same entry points, typed by the GLES 3 header
#else
#include <GL/glcorearb.h>
#endif
#include "engine/render/gl/ContextInfo.h"
#include "engine/render/gl/GlError.h"

namespace engine::gl {

// X is a macro taking a pointer type and a function name without its gl prefix; X(PFNGLCLEARPROC,
// Clear) yields the member Clear here and a lookup of "glClear" in Load. To add a function, add
// one entry: the member, the lookup and the check for null follow from it. The type has to be
// declared by both headers included above. Each entry is a requirement, for Load throws on any
// that is absent, so a name that only some contexts offer would shut out the others. Every line
// but the last needs its trailing backslash.
#define POURBALL_GL_FUNCTIONS(X)                                                                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                      \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                            \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                    \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                            \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                        \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                      \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                              \
    X(PFNGLCLEARPROC, Clear)                                                                                \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                      \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                  \
    X(PFNGLCULLFACEPROC, CullFace)                                                                          \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                      \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                    \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                  \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                              \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                      \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                        \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                        \
    X(PFNGLDISABLEPROC, Disable)                                                                            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                      \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                  \
    X(PFNGLENABLEPROC, Enable)                                                                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                            \
    X(PFNGLFINISHPROC, Finish)                                                                              \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                  \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                        \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                      \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                            \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                          \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                        \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                  \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                    \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                    \
    X(PFNGLGETSTRINGPROC, GetString)                                                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                    \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                  \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                        \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                        \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                        \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                      \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                                                              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                    \
    X(PFNGLVIEWPORTPROC, Viewport)

/// The table: gl.Clear(GL_COLOR_BUFFER_BIT) calls the context's glClear.
struct Api {
// Turns one list entry into one member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear =
// nullptr. The semicolon belongs to the expansion because the list puts nothing between its
// entries. A table made by a plain Api declaration holds only nulls, and calling through one of
// them is undefined behaviour, so a usable table comes from Load. The helper macro is removed
// right after its use, which keeps its name out of the files that include this header;
// POURBALL_GL_FUNCTIONS stays defined because Gl.cpp expands it a second time.
#define POURBALL_GL_MEMBER(type, name) type name = nullptr;
    // The members are plain pointers that own nothing, so the struct needs no destructor and a
    // copy reaches the same functions, which lets Load return it by value. The addresses were
    // looked up for one context, and on some platforms another context may need different ones, so
    // a new context calls for a new Load. Members take their order from the list, which is also
    // the order of the lookups: when several functions are absent, the error names the one listed
    // first.
    POURBALL_GL_FUNCTIONS(POURBALL_GL_MEMBER)
#undef POURBALL_GL_MEMBER

    /// Fills every entry through `load`; throws GlError naming the first function the context lacks.
    static Api Load(ProcLoader load);
};

}  // namespace engine::gl
