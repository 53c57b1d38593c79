#pragma once
// The names a mesh file gives its parts, kept beside the mesh so that a writer can give them back.
#include <cstdint>
#include <string>
#include <vector>
#include "meshx/CatmullClark.h"
#include "meshx/MeshX.h"

namespace meshx {

/// A run of consecutive faces of one submesh under a group or object name.
struct FaceGroup {
    std::int32_t submesh = 0;
    std::int32_t firstFace = 0;
    std::int32_t faceCount = 0;
    std::string object;  ///< the `o` name in force, or empty
    std::string group;   ///< the `g` name in force, or empty
    bool operator==(const FaceGroup&) const = default;
};

/// Material and group names of a mesh's faces.
struct MeshNames {
    std::string materialLibrary;         ///< the material file the mesh came with, or empty
    std::vector<std::string> materials;  ///< per submesh: its material name, or empty
    std::vector<FaceGroup> groups;       ///< named face runs in file order; faces outside them have none
    bool operator==(const MeshNames&) const = default;
};

/// How a material looks, as far as it goes from one file to another: its colour and the image of its
/// colour texture.
struct MaterialLook {
    std::string name;  ///< as the submeshes name it
    Vec4 baseColor{1, 1, 1, 1};
    std::string imageFile;   ///< the texture's image file, or empty
    std::string imageBytes;  ///< or the image itself, where the file held it
    std::string imageMimeType;
};

/// Puts the look's image beside the file at `path` (copied, or written from its bytes as
/// STEM-INDEX.png or .jpg) unless it is there already, and returns its file name, relative to that
/// file; "" for a look without an image. A fault throws FileError.
std::string PlaceImageBeside(const MaterialLook& look, const std::string& path, std::size_t index);

/// A mesh with the names of its parts.
struct NamedMesh {
    MeshX mesh;
    MeshNames names;
    std::vector<MaterialLook> looks;      ///< of the named materials the file describes
    std::string source;                   ///< the file it was read from, where resources beside it are found
    std::vector<std::string> notCarried;  ///< what the file held that the mesh cannot carry ("2 animations")
};

/// "1 skin", "3 animations": what is not carried, counted, for a warning; nothing for a count of 0.
void CountNotCarried(std::vector<std::string>& notCarried, std::size_t count, const char* one, const char* many);

/// The names carried over a collapse of repeated corners: each run keeps the faces of it that remain.
MeshNames CollapsedNames(const MeshNames& names, const RepeatedCorners& collapse);

/// The names of `mesh` carried over `steps` subdivision steps, where each face of n corners becomes n
/// consecutive faces.
MeshNames SubdividedNames(const MeshNames& names, const MeshX& mesh, std::int32_t steps);

}  // namespace meshx
