#pragma once
// The 3D pass: every active MeshRenderer's mesh in a toon look, three tones of its material's main colour
// (times the renderer's tint) under one light, a rim of light where the material has "_RimSize", an
// outline tint round the silhouette where it has "_OutlineWidth" (widest at 5), a silhouette that grows
// to the opacity "_EdgeAlpha" on see-through walls, an opaque band of "_LipColor" above the mesh-space
// height "_LipHeight" (the lip of a cup), a flat-coloured border round the top face of a unit mesh
// where it has "_FlatRimSize" (in "_FlatRimColor", else "_RimColor", else white), a world-space pattern
// in "_PatternColor" where "_Pattern" is 1 (checks) or 2 (diagonal stripes), "_PatternScale" cells a
// unit, and the scene's fog.
// Opaque objects go first; see-through ones (alpha below 1) follow, farthest first, blended and without
// writing depth.
#include <functional>
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/FogUniforms.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/WeakCache.h"

namespace engine::gl {

class MeshPass {
public:
    MeshPass(const Api& gl, bool gles);

    /// Draws and returns the number of draw calls, those of `betweenSolidAndSeeThrough` included: it runs
    /// once the solid meshes are drawn, with their depth, and returns its own draw calls.
    int Draw(const Scene& scene, const Camera& camera, const RenderSettings& settings,
             const std::function<int()>& betweenSolidAndSeeThrough = {});
    /// Uploaded meshes, one per mesh drawn so far and still alive.
    WeakCache<TriangleMesh, GpuMesh>& meshes() { return uploaded; }

private:
    const Api* gl;
    ShaderProgram program;
    FogUniforms fog;
    GLint model, normalMatrix, viewProjection, cameraPosition, light, color, rimSize, outlineColor, outlineWidth,
        flatRimColor, flatRimSize, lipColor, lipHeight, edgeAlpha, pattern, patternColor, patternScale;
    WeakCache<TriangleMesh, GpuMesh> uploaded;
};

}  // namespace engine::gl
