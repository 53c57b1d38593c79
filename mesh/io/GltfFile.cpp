#include "mesh/io/GltfFile.h"
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <tiny_gltf.h>
#include "mesh/io/FileError.h"

namespace meshx {
namespace {

bool IsBinaryPath(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".glb";
}

/// Reads accessors with their bounds checked against the buffers, so that a bad file is an error and
/// never a read out of bounds.
class AccessorReader {
public:
    AccessorReader(const tinygltf::Model& m, const std::string& file) : model(m), path(file) {}

    /// Float vectors of `type` (normalised integers allowed, as texture coordinates may be stored).
    template <class V> std::vector<V> Floats(int index, int type, const char* what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        if (a.type != type) Fail(std::string(what) + " accessor has the wrong type");
        std::vector<V> out(a.count);
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
        Walk(a, what, [&](size_t i, const unsigned char* p) {
            float c[4] = {0, 0, 0, 0};
            for (int k = 0; k < n; ++k) c[k] = Component(a, p, k, what);
            out[i] = ToVec<V>(c);
        });
        return out;
    }

    std::vector<int32_t> Indices(int index) const {
        const tinygltf::Accessor& a = Accessor(index, "index");
        if (a.type != TINYGLTF_TYPE_SCALAR) Fail("index accessor is not scalar");
        std::vector<int32_t> out(a.count);
        Walk(a, "index", [&](size_t i, const unsigned char* p) {
            uint32_t v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
                default: Fail("index accessor has a bad component type");
            }
            if (v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) Fail("index out of range");
            out[i] = static_cast<int32_t>(v);
        });
        return out;
    }

    size_t Count(int index, const char* what) const { return Accessor(index, what).count; }

    [[noreturn]] void Fail(const std::string& what) const { throw FileError(path, 0, what); }

private:
    template <class V> static V ToVec(const float* c) {
        if constexpr (std::is_same_v<V, engine::Vec2>) return {c[0], c[1]};
        else if constexpr (std::is_same_v<V, engine::Vec3>) return {c[0], c[1], c[2]};
        else return {c[0], c[1], c[2], c[3]};
    }

    const tinygltf::Accessor& Accessor(int index, const char* what) const {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
            Fail(std::string(what) + " accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) Fail(std::string(what) + " accessor is sparse, which is not supported");
        return a;
    }

    float Component(const tinygltf::Accessor& a, const unsigned char* p, int c, const char* what) const {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + 4 * c, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                if (a.normalized) return static_cast<float>(p[c]) / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                if (a.normalized) {
                    uint16_t s;
                    std::memcpy(&s, p + 2 * c, 2);
                    return static_cast<float>(s) / 65535.0f;
                }
                break;
            default: break;
        }
        Fail(std::string(what) + " accessor has an unsupported component type");
    }

    template <class F> void Walk(const tinygltf::Accessor& a, const char* what, F&& visit) const {
        if (a.count == 0) return;
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size())
            Fail(std::string(what) + " accessor has no buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
            Fail(std::string(what) + " buffer view has no buffer");
        const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        const int stride = a.ByteStride(view);
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                         tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (stride <= 0 || size <= 0) Fail(std::string(what) + " accessor has a bad layout");
        // A huge count must fail the bounds test, not wrap around.
        const size_t span = (a.count - 1) > (std::numeric_limits<size_t>::max() - static_cast<size_t>(size)) /
                                                static_cast<size_t>(stride)
                                ? std::numeric_limits<size_t>::max()
                                : (a.count - 1) * static_cast<size_t>(stride) + static_cast<size_t>(size);
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
            a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset)
            Fail(std::string(what) + " accessor runs past the end of its buffer");
        const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) visit(i, base + i * static_cast<size_t>(stride));
    }

    const tinygltf::Model& model;
    const std::string& path;
};

/// Index of `name` in the primitive's attributes, or -1.
int AttributeOf(const tinygltf::Primitive& p, const std::string& name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

const char* const kUvNames[engine::TriangleMesh::kUvChannels] = {"TEXCOORD_0", "TEXCOORD_1", "TEXCOORD_2",
                                                                 "TEXCOORD_3"};

/// Appends a block's values while every block so far had the attribute.
template <class V> void AppendAttribute(std::optional<std::vector<V>>& whole, const std::vector<V>& part) {
    if (whole) whole->insert(whole->end(), part.begin(), part.end());
}

/// The loader's complaint as a FileError, with the line when the JSON parser names one.
FileError LoadError(const std::string& path, std::string err) {
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    if (err.empty()) return FileError(path, 0, "not a readable glTF file");
    const std::string lineMark = "parse error at line ";
    if (size_t at = err.find(lineMark); at != std::string::npos) {
        const int line = std::atoi(err.c_str() + at + lineMark.size());
        if (size_t colon = err.find(": ", at); line > 0 && colon != std::string::npos)
            return FileError(path, line, err.substr(colon + 2));
    }
    return FileError(path, 0, err);
}

}  // namespace

engine::TriangleMesh ReadGltfFile(const std::string& path) {
    if (!std::ifstream(path, std::ios::binary)) throw FileError(path, 0, "cannot open the file");
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    const bool ok = IsBinaryPath(path) ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                                       : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) throw LoadError(path, std::move(err));
    AccessorReader read(model, path);
    if (model.meshes.size() != 1)
        read.Fail("holds " + std::to_string(model.meshes.size()) + " meshes; one is needed");
    const tinygltf::Mesh& source = model.meshes[0];

    engine::TriangleMesh mesh;
    mesh.name = source.name.empty() ? std::filesystem::path(path).stem().string() : source.name;
    std::optional<std::vector<engine::Vec3>> normals{std::in_place};
    std::optional<std::vector<engine::Vec4>> tangents{std::in_place};
    std::array<std::optional<std::vector<engine::Vec2>>, engine::TriangleMesh::kUvChannels> uvs;
    for (auto& uv : uvs) uv.emplace();
    // Primitives over the same accessors share one block of vertices.
    std::map<std::vector<int>, int32_t> blockStart;
    for (const tinygltf::Primitive& primitive : source.primitives) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            read.Fail("a primitive is not made of triangles (mode " + std::to_string(primitive.mode) + ")");
        const int positionAccessor = AttributeOf(primitive, "POSITION");
        if (positionAccessor < 0) read.Fail("a primitive has no POSITION");
        std::vector<int> key{positionAccessor, AttributeOf(primitive, "NORMAL"), AttributeOf(primitive, "TANGENT")};
        for (const char* uvName : kUvNames) key.push_back(AttributeOf(primitive, uvName));
        auto [block, added] = blockStart.try_emplace(key, mesh.vertexCount());
        if (added) {
            const size_t count = read.Count(positionAccessor, "POSITION");
            auto positions = read.Floats<engine::Vec3>(positionAccessor, TINYGLTF_TYPE_VEC3, "POSITION");
            mesh.vertices.insert(mesh.vertices.end(), positions.begin(), positions.end());
            auto matching = [&](int accessor, const char* what) {
                if (accessor >= 0 && read.Count(accessor, what) != count)
                    read.Fail(std::string(what) + " has another count than POSITION");
                return accessor >= 0;
            };
            if (matching(key[1], "NORMAL"))
                AppendAttribute(normals, read.Floats<engine::Vec3>(key[1], TINYGLTF_TYPE_VEC3, "NORMAL"));
            else
                normals.reset();
            if (matching(key[2], "TANGENT"))
                AppendAttribute(tangents, read.Floats<engine::Vec4>(key[2], TINYGLTF_TYPE_VEC4, "TANGENT"));
            else
                tangents.reset();
            for (int c = 0; c < engine::TriangleMesh::kUvChannels; ++c) {
                if (matching(key[3 + c], kUvNames[c]))
                    AppendAttribute(uvs[c], read.Floats<engine::Vec2>(key[3 + c], TINYGLTF_TYPE_VEC2, kUvNames[c]));
                else
                    uvs[c].reset();
            }
        }
        const int32_t base = block->second;
        const int32_t blockCount = static_cast<int32_t>(read.Count(positionAccessor, "POSITION"));
        std::vector<int32_t> triangles;
        if (primitive.indices >= 0) {
            triangles = read.Indices(primitive.indices);
        } else {
            triangles.resize(static_cast<size_t>(blockCount));
            for (int32_t i = 0; i < blockCount; ++i) triangles[static_cast<size_t>(i)] = i;
        }
        if (triangles.size() % 3 != 0) read.Fail("a primitive's index count is not a multiple of 3");
        for (int32_t& index : triangles) {
            if (index >= blockCount) read.Fail("a primitive uses vertex " + std::to_string(index) + " of " +
                                               std::to_string(blockCount));
            index += base;
        }
        mesh.submeshes.push_back(std::move(triangles));
    }
    if (normals) mesh.normals = std::move(*normals);
    if (tangents) mesh.tangents = std::move(*tangents);
    for (int c = 0; c < engine::TriangleMesh::kUvChannels; ++c)
        if (uvs[c]) mesh.uv[c] = std::move(*uvs[c]);
    return mesh;
}

namespace {

/// Appends raw bytes to the one buffer as a new view and returns an accessor over it.
class GltfBuilder {
public:
    explicit GltfBuilder(tinygltf::Model& m) : model(m) { model.buffers.emplace_back(); }

    template <class V>
    int Add(const std::vector<V>& values, int type, int componentType, int target, size_t componentBytes) {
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
        accessor.count = values.size() * sizeof(V) / componentBytes /
                         static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model;
};

}  // namespace

void WriteGltfFile(const engine::TriangleMesh& mesh, const std::string& path) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "meshx";
    GltfBuilder add(model);
    std::map<std::string, int> attributes;
    attributes["POSITION"] =
        add.Add(mesh.vertices, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, 4);
    tinygltf::Accessor& positions = model.accessors.back();
    if (!mesh.vertices.empty()) {
        positions.minValues.assign(3, std::numeric_limits<double>::infinity());
        positions.maxValues.assign(3, -std::numeric_limits<double>::infinity());
        for (engine::Vec3 p : mesh.vertices) {
            const float c[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; ++i) {
                positions.minValues[i] = std::min(positions.minValues[i], static_cast<double>(c[i]));
                positions.maxValues[i] = std::max(positions.maxValues[i], static_cast<double>(c[i]));
            }
        }
    }
    if (mesh.HasPerVertex(mesh.normals))
        attributes["NORMAL"] =
            add.Add(mesh.normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, 4);
    if (mesh.HasPerVertex(mesh.tangents))
        attributes["TANGENT"] =
            add.Add(mesh.tangents, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, 4);
    for (int c = 0; c < engine::TriangleMesh::kUvChannels; ++c)
        if (mesh.HasPerVertex(mesh.uv[c]))
            attributes[kUvNames[c]] =
                add.Add(mesh.uv[c], TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, 4);

    tinygltf::Mesh out;
    out.name = mesh.name;
    for (const std::vector<int32_t>& triangles : mesh.submeshes) {
        tinygltf::Primitive primitive;
        primitive.attributes = attributes;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.indices = add.Add(triangles, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, 4);
        out.primitives.push_back(std::move(primitive));
    }
    model.meshes.push_back(std::move(out));
    tinygltf::Node node;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToFile(&model, path, true, true, true, IsBinaryPath(path)))
        throw FileError(path, 0, "cannot write the file");
}

}  // namespace meshx
