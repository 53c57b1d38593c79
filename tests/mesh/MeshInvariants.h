#pragma once

#include "meshx/MeshX.h"

namespace meshx::testing {

/// Checks the data model: array lengths by content, index ranges, and, when helpers exist, that
/// the tables agree with the faces and that pairing runs between matching positions.
void ExpectValidMesh(const MeshX& mesh);

/// Checks that two meshes are identical: every float bit for bit, indices, faces and names.
void ExpectSameMesh(const MeshX& actual, const MeshX& expected);

}  // namespace meshx::testing
