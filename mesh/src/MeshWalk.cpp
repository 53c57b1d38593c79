/*
 * Walks the faces of a mesh submesh by submesh and, built on that, its edges face by face. Both
 * iterators rest either on an existing element or at the end; Enter restores this after a move by
 * skipping empty submeshes or faces. The current face count and face length are cached there, so
 * the mesh must keep its shape during a walk.
 */
#include "meshx/MeshWalk.h"

#include "meshx/MeshX.h"

namespace meshx {

// With submeshes of 0 and 2 faces, (0, 0) moves on to (1, 0) and stops. Running out leaves
// face.submesh at the submesh count, which the Sentinel comparison tests.
void FaceWalk::Iterator::Enter() {
    const std::int32_t submeshCount = static_cast<std::int32_t>(mesh->submeshes.size());
    while (face.submesh < submeshCount) {
        faceCount = mesh->submeshes[static_cast<std::size_t>(face.submesh)].faces.Count();
        if (face.index < faceCount) return;
        ++face.submesh;
        face.index = 0;
    }
}

FaceWalk::Iterator& FaceWalk::Iterator::operator++() {
    ++face.index;
    if (face.index >= faceCount) {
        ++face.submesh;
        face.index = 0;
        Enter();
    }
    return *this;
}

bool FaceWalk::Iterator::operator==(Sentinel) const {
    return face.submesh >= static_cast<std::int32_t>(mesh->submeshes.size());
}

FaceWalk::Iterator FaceWalk::begin() const {
    Iterator it;
    it.mesh = mesh;
    it.Enter();
    return it;
}

void EdgeWalk::Iterator::Enter() {
    while (!(faces == FaceWalk::Sentinel{})) {
        faceLength = faces.mesh->submeshes[static_cast<std::size_t>(faces.face.submesh)].faces.Length(faces.face.index);
        if (index < faceLength) return;
        ++faces;
        index = 0;
    }
}

EdgeWalk::Iterator& EdgeWalk::Iterator::operator++() {
    ++index;
    if (index >= faceLength) {
        ++faces;
        index = 0;
        Enter();
    }
    return *this;
}

bool EdgeWalk::Iterator::operator==(Sentinel) const {
    return faces == FaceWalk::Sentinel{};
}

EdgeWalk::Iterator EdgeWalk::begin() const {
    Iterator it;
    it.faces = FaceWalk(*mesh).begin();
    it.Enter();
    return it;
}

}  // namespace meshx
