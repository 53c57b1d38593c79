#include "mesh/io/ImportedFile.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <map>
#include <new>
#include <string_view>
#include <tuple>
#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/PolygonModelBytes.h"

namespace meshx {
namespace {

/// Bit patterns of one vertex's attributes: equal keys are the same vertex.
using VertexKey = std::array<uint32_t, 12>;

// Comparing bits makes welding exact: values that differ in the last bit stay separate vertices,
// with no tolerance.
uint32_t Bits(float f) {
    if (f == 0.0f) f = 0.0f;  // +0 and -0 are one value, as the welding treats them
    return std::bit_cast<uint32_t>(f);
}

class SceneReader {
public:
    SceneReader(const aiScene& s, const std::string& file) : scene(s), path(file) {}

    PolygonModel Read(std::string name) {
        model.name = std::move(name);
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            keepNormals = keepNormals && scene.mMeshes[m]->HasNormals();
            keepUvs = keepUvs && scene.mMeshes[m]->HasTextureCoords(0);
            keepColors = keepColors && scene.mMeshes[m]->HasVertexColors(0);
        }
        if (scene.mRootNode) Walk(*scene.mRootNode);
        if (!keepNormals) model.normals.clear();
        if (!keepUvs) model.uvs.clear();
        if (!keepColors) model.colors.clear();
        size_t skinned = 0;
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) skinned += scene.mMeshes[m]->HasBones();
        CountNotCarried(model.notCarried, skinned, "skinned mesh", "skinned meshes");
        CountNotCarried(model.notCarried, scene.mNumAnimations, "animation", "animations");
        CountNotCarried(model.notCarried, scene.mNumCameras, "camera", "cameras");
        CountNotCarried(model.notCarried, scene.mNumLights, "light", "lights");
        for (unsigned m = 0; m < scene.mNumMaterials; ++m) AddLook(*scene.mMaterials[m]);
        return std::move(model);
    }

private:
    void Walk(const aiNode& root) {
        std::vector<std::pair<const aiNode*, aiMatrix4x4>> stack{{&root, root.mTransformation}};
        size_t visited = 0;
        while (!stack.empty()) {
            auto [node, world] = stack.back();
            stack.pop_back();
            if (++visited > 1000000) throw FileError(path, 0, "the node hierarchy is too large or cyclic");
            for (unsigned i = 0; i < node->mNumMeshes; ++i) Place(node->mMeshes[i], world, node->mName.C_Str());
            for (unsigned c = node->mNumChildren; c-- > 0;)
                if (node->mChildren[c]) stack.push_back({node->mChildren[c], world * node->mChildren[c]->mTransformation});
        }
    }

    /// The material's diffuse (or base) colour and texture: an image file of the model's folder or
    /// below, or one the file embeds.
    void AddLook(const aiMaterial& material) {
        aiString name;
        if (material.Get(AI_MATKEY_NAME, name) != AI_SUCCESS || name.length == 0) return;
        MaterialLook look;
        look.name = name.C_Str();
        aiColor4D color;
        if (material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
            look.baseColor = {color.r, color.g, color.b, color.a};
        aiString texture;
        if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) != AI_SUCCESS &&
            material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) != AI_SUCCESS) {
            model.looks.push_back(std::move(look));
            return;
        }
        if (const aiTexture* embedded = scene.GetEmbeddedTexture(texture.C_Str())) {
            // Compressed images (PNG, JPEG) are kept; raw texel arrays have no file form here.
            if (embedded->mHeight == 0) {
                look.imageBytes.assign(reinterpret_cast<const char*>(embedded->pcData), embedded->mWidth);
                look.imageMimeType = std::string_view(embedded->achFormatHint) == "jpg" ? "image/jpeg" : "image/png";
            }
        } else {
            std::string file = texture.C_Str();
            std::replace(file.begin(), file.end(), '\\', '/');
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            const std::filesystem::path image = folder / file;
            std::error_code ec;
            if (IsInsideFolder(folder.string(), image.string()) && std::filesystem::is_regular_file(image, ec))
                look.imageFile = image.string();
        }
        model.looks.push_back(std::move(look));
    }

    void Place(unsigned meshIndex, const aiMatrix4x4& world, const std::string& nodeName) {
        if (meshIndex >= scene.mNumMeshes) throw FileError(path, 0, "a node places a mesh that does not exist");
        const aiMesh& mesh = *scene.mMeshes[meshIndex];
        aiMatrix3x3 normalMatrix(world);
        // A mirroring transform turns the faces inside out unless their winding turns with it.
        const bool mirrored = normalMatrix.Determinant() < 0;
        normalMatrix.Inverse().Transpose();
        std::vector<int32_t> corners;
        Submesh submesh;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices < 3) continue;
            corners.clear();
            for (unsigned c = 0; c < face.mNumIndices; ++c) {
                const unsigned i = face.mIndices[c];
                if (i >= mesh.mNumVertices) throw FileError(path, 0, "a face uses a vertex that does not exist");
                corners.push_back(VertexOf(mesh, i, world, normalMatrix));
            }
            if (mirrored) std::reverse(corners.begin(), corners.end());
            submesh.faces.Add(std::span<const int32_t>(corners));
        }
        if (submesh.faces.Count() == 0) return;
        std::string material;
        if (mesh.mMaterialIndex < scene.mNumMaterials) {
            aiString n;
            if (scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_NAME, n) == AI_SUCCESS) material = n.C_Str();
        }
        const auto s = static_cast<int32_t>(model.submeshes.size());
        const std::string object = mesh.mName.length > 0 ? mesh.mName.C_Str() : nodeName;
        if (!object.empty()) model.names.groups.push_back({s, 0, submesh.faces.Count(), object, ""});
        model.names.materials.push_back(material);
        model.submeshes.push_back(std::move(submesh));
    }

    int32_t VertexOf(const aiMesh& mesh, unsigned i, const aiMatrix4x4& world, const aiMatrix3x3& normalMatrix) {
        const aiVector3D p = world * mesh.mVertices[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) throw FileError(path, 0, "coordinate is not finite");
        aiVector3D n, t;
        if (keepNormals) {
            n = normalMatrix * mesh.mNormals[i];
            n.NormalizeSafe();
        }
        if (keepUvs) t = mesh.mTextureCoords[0][i];
        aiColor4D c(0, 0, 0, 0);
        if (keepColors) c = mesh.mColors[0][i];
        const VertexKey key{Bits(p.x), Bits(p.y), Bits(p.z), Bits(n.x), Bits(n.y), Bits(n.z),
                            Bits(t.x), Bits(t.y), Bits(c.r), Bits(c.g), Bits(c.b), Bits(c.a)};
        auto [it, added] = vertices.try_emplace(key, static_cast<int32_t>(model.positions.size()));
        if (added) {
            model.positions.push_back({p.x, p.y, p.z});
            if (keepNormals) model.normals.push_back({n.x, n.y, n.z});
            if (keepUvs) model.uvs.push_back({t.x, t.y});
            if (keepColors) model.colors.push_back({c.r, c.g, c.b, c.a});
        }
        return it->second;
    }

    const aiScene& scene;
    const std::string& path;
    PolygonModel model;
    std::map<VertexKey, int32_t> vertices;  // one vertex per distinct attribute set, over all meshes
    bool keepNormals = true;
    bool keepUvs = true;
    bool keepColors = true;
};

}  // namespace

bool IsImportedFormat(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    return !extension.empty() && Assimp::Importer().IsExtensionSupported(extension);
}

PolygonModel ReadImportedFile(const std::string& path, const ImportLimits& limits) {
    RequireRegularFile(path);
    if (!IsImportedFormat(path)) throw FileError(path, 0, "unknown file type");
    // The child's answer: 'M' and the model's bytes, or 'E' and the message of its FileError.
    const auto import = [&]() -> std::string {
        // With a log, the library's own messages go to it (the child's standard error is the log).
        if (!limits.log.empty())
            Assimp::DefaultLogger::create(nullptr, Assimp::Logger::NORMAL, aiDefaultLogStream_STDERR);
        Assimp::Importer importer;
        // No other post-processing: the polygons stay as the file has them.
        const aiScene* scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
        // The library catches its own allocation failures; they are the memory limit's.
        if (!scene && std::string_view(importer.GetErrorString()).find("bad_alloc") != std::string_view::npos)
            throw std::bad_alloc();
        try {
            if (!scene) throw FileError(path, 0, importer.GetErrorString());
            if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) throw FileError(path, 0, "the file holds no complete scene");
            std::string answer = "M";
            answer += PolygonModelToBytes(SceneReader(*scene, path).Read(std::filesystem::path(path).stem().string()));
            return answer;
        } catch (const FileError& e) {
            std::string answer = "E";
            answer += std::string_view(e.what()).substr(path.size() + 2);
            return answer;
        }
    };
    std::string answer;
    try {
        answer = RunInChild(import, limits);
    } catch (const ChildFailure& e) {
        throw FileError(path, 0, "the import library " + std::string(e.what()));
    }
    if (answer.starts_with("E")) throw FileError(path, 0, Quoted(std::string_view(answer).substr(1)));
    try {
        if (!answer.starts_with("M")) throw std::runtime_error("no model came back");
        return PolygonModelFromBytes(std::string_view(answer).substr(1));
    } catch (const std::runtime_error& e) {
        throw FileError(path, 0, std::string("the import library's result is broken: ") + e.what());
    }
}

}  // namespace meshx
