/*
 * Fills the GL function table from a caller's lookup, stopping at the first name that is not
 * found.
 */
#include "engine/render/gl/Gl.h"

namespace engine::gl {

Api Api::Load(ProcLoader load) {
    if (!load) throw GlError("GL: no function loader");
    Api api;
// #name becomes text: Clear is looked up as "glClear".
#define POURBALL_GL_LOAD(type, name)                                                  \
    api.name = reinterpret_cast<type>(load("gl" #name));                              \
    if (!api.name) throw GlError("GL: the context has no gl" #name);
    POURBALL_GL_FUNCTIONS(POURBALL_GL_LOAD)
#undef POURBALL_GL_LOAD
    return api;
}

}  // namespace engine::gl
