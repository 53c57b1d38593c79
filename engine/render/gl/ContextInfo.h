#pragma once
// What the renderer needs to know of the GL context a platform made for it. Free of GL headers, so that
// platform code can hand it over without including GL.

namespace engine::gl {

/// Looks a GL entry point up by name; null when the context lacks it.
using ProcLoader = void* (*)(const char* name);

struct ContextInfo {
    ProcLoader load = nullptr;
    bool gles = false;  ///< GLES 3 (or WebGL2) rather than GL core
    /// Samples per pixel of the picture: 4 smooths the edges of meshes and text; 1 draws without.
    /// Any platform (desktop, offscreen, web) gets the same, since the picture is drawn offscreen.
    int samples = 4;
};

}  // namespace engine::gl
