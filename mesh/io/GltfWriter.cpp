#include "mesh/io/GltfFile.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/GltfAccessors.h"

namespace meshx {
namespace {

/// Appends raw bytes to the one buffer as a new view and returns an accessor over it.
class GltfBuilder {
public:
    // Adds the buffer that Add fills. Add addresses it as buffer 0, so the model must have no
    // buffers yet, and it must outlive the builder, which holds a reference.
    explicit GltfBuilder(tinygltf::Model& m) : model(m) { model.buffers.emplace_back(); }

    /// Appends bytes as a view of their own (an image's), returning the view.
    int AddView(const std::string& bytes) {
        std::vector<unsigned char>& data = model.buffers[0].data;
        while (data.size() % 4 != 0) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = bytes.size();
        data.insert(data.end(), bytes.begin(), bytes.end());
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    // V must consist of tightly packed 4-byte components that match type and componentType: the
    // bytes are copied unconverted and nothing checks the match.
    template <class V> int Add(const std::vector<V>& values, int type, int componentType, int target) {
        // Padding comes before the offset is taken, because glTF wants 4-byte components aligned
        // to 4: with 10 bytes stored, two zeros are added and the view starts at 12.
        std::vector<unsigned char>& data = model.buffers[0].data;
        while (data.size() % 4 != 0) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(V);
        view.target = target;
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        data.insert(data.end(), bytes, bytes + view.byteLength);
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        accessor.type = type;
        // Counts elements, not components: 10 vectors of three floats are 120 bytes, and 120 / 4 /
        // 3 = 10.
        accessor.count = values.size() * sizeof(V) / 4 /
                         static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model;
};

std::string MimeTypeOf(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

/// A material of `name` with its look where one is known: the image goes into the buffer of a binary
/// file, or beside a text file (copied, or written from the bytes it came as).
tinygltf::Material MaterialFor(tinygltf::Model& model, GltfBuilder& add, const std::string& name,
                               const std::vector<MaterialLook>& looks, bool binary, const std::string& path) {
    tinygltf::Material material;
    material.name = name;
    const auto look = std::find_if(looks.begin(), looks.end(), [&](const MaterialLook& l) { return l.name == name; });
    if (look == looks.end()) return material;
    const Vec4 c = look->baseColor;
    material.pbrMetallicRoughness.baseColorFactor = {c.x, c.y, c.z, c.w};
    if (look->imageFile.empty() && look->imageBytes.empty()) return material;
    tinygltf::Image image;
    image.mimeType = look->imageMimeType.empty() ? MimeTypeOf(look->imageFile) : look->imageMimeType;
    if (binary) {
        image.bufferView = add.AddView(look->imageFile.empty() ? look->imageBytes : ReadFileBytes(look->imageFile));
    } else {
        image.uri = PlaceImageBeside(*look, path, model.images.size());
    }
    model.images.push_back(std::move(image));
    tinygltf::Texture texture;
    texture.source = static_cast<int>(model.images.size()) - 1;
    model.textures.push_back(texture);
    material.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(model.textures.size()) - 1;
    return material;
}

/// The mesh as the model's one mesh, placed by its one node.
void AddMesh(tinygltf::Model& model, const TriangleMeshArrays& mesh, const MeshNames& names,
             const std::vector<MaterialLook>& looks, bool binary, const std::string& path) {
    GltfBuilder add(model);
    const size_t vertexCount = mesh.positions.size();
    auto present = [&](const auto& attribute) { return attribute && attribute->size() == vertexCount; };
    std::map<std::string, int> attributes;
    attributes["POSITION"] =
        add.Add(mesh.positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
    tinygltf::Accessor& positions = model.accessors.back();
    if (vertexCount > 0) {
        positions.minValues.assign(3, std::numeric_limits<double>::infinity());
        positions.maxValues.assign(3, -std::numeric_limits<double>::infinity());
        for (Vec3 p : mesh.positions) {
            const double c[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; ++i) {
                positions.minValues[i] = std::min(positions.minValues[i], c[i]);
                positions.maxValues[i] = std::max(positions.maxValues[i], c[i]);
            }
        }
    }
    if (present(mesh.normals))
        attributes["NORMAL"] =
            add.Add(*mesh.normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (present(mesh.tangents))
        attributes["TANGENT"] =
            add.Add(*mesh.tangents, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (present(mesh.colors))
        attributes["COLOR_0"] =
            add.Add(*mesh.colors, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
    for (int c = 0; c < kGltfUvChannels; ++c)
        if (present(mesh.uvs[c]))
            attributes[kGltfUvNames[c]] = add.Add(*mesh.uvs[c], TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                              TINYGLTF_TARGET_ARRAY_BUFFER);

    tinygltf::Mesh out;
    out.name = mesh.name;
    std::map<std::string, int> materials;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        if (mesh.submeshes[s].empty()) continue;
        tinygltf::Primitive primitive;
        primitive.attributes = attributes;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.indices = add.Add(mesh.submeshes[s], TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        if (s < names.materials.size() && !names.materials[s].empty()) {
            auto [it, added] = materials.try_emplace(names.materials[s], static_cast<int>(model.materials.size()));
            if (added) model.materials.push_back(MaterialFor(model, add, names.materials[s], looks, binary, path));
            primitive.material = it->second;
        }
        out.primitives.push_back(std::move(primitive));
    }
    model.meshes.push_back(std::move(out));
    tinygltf::Node node;
    node.mesh = 0;
    model.nodes.push_back(node);
}

}  // namespace

void WriteGltf(const TriangleMeshArrays& mesh, const MeshNames& names, const std::vector<MaterialLook>& looks,
               bool binary, std::ostream& stream, const std::string& path) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "meshx";
    // glTF has no empty accessors, buffers, primitives or scenes: submeshes without triangles are left
    // out, and a mesh without any is a file of no scene.
    bool anyTriangles = false;
    for (const std::vector<int32_t>& triangles : mesh.submeshes) anyTriangles = anyTriangles || !triangles.empty();
    if (anyTriangles && !mesh.positions.empty()) {
        AddMesh(model, mesh, names, looks, binary, path);
        tinygltf::Scene scene;
        scene.nodes.push_back(0);
        model.scenes.push_back(scene);
        model.defaultScene = 0;
    }

    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, !binary, binary) || !stream.flush())
        throw FileError(path, 0, "cannot write the file");
}

}  // namespace meshx
