#pragma once

#include "meshx/Edge.h"

#include <cstdint>

namespace meshx {

class MeshX;

/// Lazy walk over every face: submeshes ascending, faces ascending within each. The submesh count is
/// read when the walk moves on to the next submesh, a submesh's face count when the walk enters it.
class FaceWalk {
public:
    struct Sentinel {};
    class Iterator {
    public:
        Face operator*() const { return face; }
        Iterator& operator++();
        bool operator==(Sentinel) const;

    private:
        friend class FaceWalk;
        friend class EdgeWalk;
        void Enter();                   ///< skips to the first submesh at or after face.submesh with faces
        const MeshX* mesh = nullptr;
        Face face;                      ///< the current face
        std::int32_t faceCount = 0;     ///< faces of the current submesh, read on entering it
    };

    explicit FaceWalk(const MeshX& m) : mesh(&m) {}
    Iterator begin() const;
    Sentinel end() const { return {}; }

private:
    const MeshX* mesh;
};

/// Lazy walk over every face edge: faces in `FaceWalk` order, edges 0 up to the face length minus one.
/// A face's length is read when the walk enters that face.
class EdgeWalk {
public:
    struct Sentinel {};
    class Iterator {
    public:
        Edge operator*() const { return Edge{*faces, index}; }
        Iterator& operator++();
        bool operator==(Sentinel) const;

    private:
        friend class EdgeWalk;
        void Enter();                  ///< skips faces without edges
        FaceWalk::Iterator faces;
        std::int32_t index = 0;        ///< edge index in the current face
        std::int32_t faceLength = 0;   ///< length of the current face, read on entering it
    };

    explicit EdgeWalk(const MeshX& m) : mesh(&m) {}
    Iterator begin() const;
    Sentinel end() const { return {}; }

private:
    const MeshX* mesh;
};

}  // namespace meshx
