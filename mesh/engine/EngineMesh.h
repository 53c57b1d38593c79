#pragma once
// The bridge between meshx and the engine's triangle mesh and log.
#include "engine/core/Log.h"
#include "engine/render/TriangleMesh.h"
#include "meshx/MeshX.h"

namespace meshx {

/// A finished MeshX from an engine mesh: positions welded exactly, attributes with one entry per vertex
/// copied (tangent w dropped), consecutive triangle pairs merged into quads where a whole submesh allows.
MeshX MeshFromEngine(const engine::TriangleMesh& mesh);
/// A new engine mesh with vertex v = mesh vertex v, tangent w = 1 and every face fan-triangulated.
engine::TriangleMesh ConvertToMesh(const MeshX& mesh);

/// Writes the mesh dump to the engine log, one info message per line.
void Trace(const MeshX& mesh, engine::Log& log);

}  // namespace meshx
