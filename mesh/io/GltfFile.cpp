#include "mesh/io/GltfFile.h"
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <draco/compression/decode.h>
#include <nlohmann/json.hpp>
#include "mesh/io/MeshFile.h"
#include "mesh/io/TinyGltfSettings.h"
#include <tiny_gltf.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/Base64.h"
#include "mesh/io/FileError.h"
#include "mesh/io/GltfAccessors.h"
#include "mesh/io/NodePlacement.h"

namespace meshx {
namespace {

// Real files nest a dozen levels; the limit only stops a parser from running out of stack.
constexpr int kMaxNesting = 128;
const char* const kDraco = "KHR_draco_mesh_compression";

/// The JSON text of a .gltf file, or the JSON chunk of a .glb (empty when the header is broken,
/// which the loader then reports).
std::string_view JsonOf(const std::string& bytes, bool binary) {
    if (!binary) return bytes;
    // The fixed part is 20 bytes: a 12-byte file header, the chunk length at offset 12 and the
    // chunk type at 16, so the JSON starts at 20.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) return {};
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    // The declared length is capped by the bytes really there, so a false length cannot reach past
    // the end.
    return std::string_view(bytes).substr(20, std::min<size_t>(length, bytes.size() - 20));
}

/// Refuses nesting deeper than kMaxNesting before any parser recurses over it.
void RequireShallow(std::string_view json, const std::string& path) {
    // A flat scan without recursion. Brackets inside strings do not nest and are skipped; the line
    // is counted only for the message.
    int depth = 0, line = 1;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) throw FileError(path, line, "nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

/// Refuses glTF 1.0, which names its objects in dictionaries and says so in asset.version. Returns
/// the JSON to load: the file's own, or, where Draco-compressed primitives name index accessors without
/// data (which the loader refuses), the same without those indices, as the faces come from Draco.
std::optional<std::string> CheckedJson(std::string_view json, const std::string& path) {
    // With exceptions off, broken JSON gives a value that is not an object. The function then
    // returns nothing and the untouched text goes to the loader, which reports the fault.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto asset = doc.find("asset");
    bool version1 = doc.contains("meshes") && doc["meshes"].is_object();
    if (asset != doc.end() && asset->is_object() && asset->contains("version") && (*asset)["version"].is_string())
        version1 = version1 || (*asset)["version"].get<std::string>().rfind("1.", 0) == 0;
    if (version1) throw FileError(path, 0, "glTF 1.0 is not supported; convert the file to glTF 2.0");
    bool changed = false;
    auto meshes = doc.find("meshes");
    if (meshes == doc.end() || !meshes->is_array()) return std::nullopt;
    for (nlohmann::json& mesh : *meshes) {
        if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array()) continue;
        for (nlohmann::json& primitive : mesh["primitives"]) {
            if (!primitive.is_object() || !primitive.contains("extensions") || !primitive["extensions"].is_object() ||
                !primitive["extensions"].contains(kDraco))
                continue;
            // The erase stands left of the ||, so it runs for every Draco primitive even once
            // `changed` is true.
            changed = primitive.erase("indices") > 0 || changed;
        }
    }
    // Without a change the file's own text is loaded, so line numbers in the loader's messages fit
    // the file; dump() writes everything on one line.
    if (!changed) return std::nullopt;
    return doc.dump();
}

/// A .glb with its JSON chunk replaced.
std::string WithJsonChunk(const std::string& glb, std::string json) {
    while (json.size() % 4 != 0) json.push_back(' ');
    // Offsets 12 and 16 can be read here because JsonOf yields text only for a file of at least 20
    // bytes, and without text there is nothing to replace.
    uint32_t oldLength = 0;
    std::memcpy(&oldLength, glb.data() + 12, 4);
    // Start of whatever follows the old JSON chunk, usually the binary chunk: an old length of 100
    // gives 120. A length past the end leaves nothing to copy.
    const size_t rest = std::min<size_t>(glb.size(), 20 + size_t{oldLength});
    std::string out = glb.substr(0, 12);
    const auto length = static_cast<uint32_t>(json.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(glb, 16, 4);
    out += json;
    out.append(glb, rest, std::string::npos);
    // The header's total length at offset 8 still describes the old file and has to match the new
    // size.
    const auto total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}

/// A data URI of the file, decoded where it stood in the file's bytes.
struct DataUri {
    std::string_view bytes;
    std::string mimeType;
};

/// The name a data URI is given in the JSON handed to the loader.
const std::string kDataUriName = "meshx-data-uri-";

/// Decodes each base64 data URI of the JSON text where it stands and returns the JSON with each one
/// named kDataUriName + its number instead, so that neither the parser nor the loader copies it whole;
/// nothing when the text has none.
std::optional<std::string> TakeDataUris(std::string& text, std::vector<DataUri>& uris) {
    std::string json;
    size_t copied = 0;
    for (size_t at = text.find("\"data:"); at != std::string::npos; at = text.find("\"data:", at + 1)) {
        size_t before = at;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\n' || text[before - 1] == '\r' ||
                              text[before - 1] == '\t'))
            --before;
        if (before == 0 || text[before - 1] != ':') continue;
        const size_t end = text.find('"', at + 1);
        const size_t comma = text.find(";base64,", at);
        if (end == std::string::npos || comma == std::string::npos || comma > end ||
            text.find('\\', at) < end)
            continue;  // not one to decode here: the loader judges it
        const size_t start = comma + 8;
        const std::optional<size_t> n = DecodeBase64InPlace(text.data() + start, end - start);
        if (!n) continue;
        json.append(text, copied, at + 1 - copied);
        json += kDataUriName + std::to_string(uris.size());
        copied = end;
        uris.push_back({std::string_view(text).substr(start, *n), text.substr(at + 6, comma - at - 6)});
    }
    if (uris.empty()) return std::nullopt;
    json.append(text, copied, std::string::npos);
    return json;
}

/// Buffers and images are read only from the model's own folder and below, and only from plain files.
struct BufferFiles {
    std::filesystem::path folder;
    std::vector<DataUri> dataUris;

    /// The data URI a name given by TakeDataUris stands for, or null.
    const DataUri* DataUriNamed(const std::string& file) const {
        const size_t at = file.rfind(kDataUriName);
        if (at == std::string::npos) return nullptr;
        const std::string number = file.substr(at + kDataUriName.size());
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (ec != std::errc() || ptr != number.data() + number.size() || index >= dataUris.size()) return nullptr;
        return &dataUris[index];
    }

    static bool Exists(const std::string& file, void* self) {
        std::error_code ec;
        const auto* files = static_cast<BufferFiles*>(self);
        if (files->DataUriNamed(file)) return true;
        return files->Inside(file) && std::filesystem::is_regular_file(file, ec);
    }
    static std::string Expand(const std::string& file, void*) { return file; }
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* self) {
        std::error_code ec;
        if (const DataUri* uri = static_cast<BufferFiles*>(self)->DataUriNamed(file)) {
            out->assign(uri->bytes.begin(), uri->bytes.end());
            return true;
        }
        if (!static_cast<BufferFiles*>(self)->Inside(file)) {
            *err = "'" + file + "' lies outside the model's folder";
            return false;
        }
        if (!std::filesystem::is_regular_file(file, ec)) {
            *err = "'" + file + "' is not a file";
            return false;
        }
        try {
            const std::string bytes = ReadFileBytes(file);
            out->assign(bytes.begin(), bytes.end());
        } catch (const FileError& e) {
            *err = e.what();
            return false;
        }
        return true;
    }
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        *err = "writing is done by the caller";
        return false;
    }
    static bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                          int, void*) {
        return true;
    }

    bool Inside(const std::string& file) const { return IsInsideFolder(folder.string(), file); }
};

/// The loader's complaint as a FileError, with the line when the JSON parser names one.
FileError LoadError(const std::string& path, std::string err) {
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    if (err.empty()) return FileError(path, 0, "not a readable glTF file");
    const std::string lineMark = "parse error at line ";
    if (size_t at = err.find(lineMark); at != std::string::npos) {
        const int line = std::atoi(err.c_str() + at + lineMark.size());
        if (size_t colon = err.find(": ", at); line > 0 && colon != std::string::npos)
            return FileError(path, line, Quoted(err.substr(colon + 2)));
    }
    // The loader may repeat a whole URI or string of the file.
    return FileError(path, 0, Quoted(err));
}

/// Index of `name` in the primitive's attributes, or -1.
int AttributeOf(const tinygltf::Primitive& p, const std::string& name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

/// The vertices of one block: a primitive's attributes, from accessors or from Draco.
struct Block {
    std::vector<Vec3> positions;
    std::optional<std::vector<Vec3>> normals;
    std::optional<std::vector<Vec4>> tangents;
    std::array<std::optional<std::vector<Vec2>>, kGltfUvChannels> uvs;
    std::optional<std::vector<Vec4>> colors;
    std::vector<int32_t> indices;  ///< the Draco faces; accessor indices are read per primitive
};

// Null means a triangle mode or an unknown one; the caller tells those apart with its own range
// test.
const char* ModeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS: return "points";
        case TINYGLTF_MODE_LINE: return "lines";
        case TINYGLTF_MODE_LINE_LOOP: return "a line loop";
        case TINYGLTF_MODE_LINE_STRIP: return "a line strip";
        default: return nullptr;
    }
}

class GltfReader {
public:
    GltfReader(const tinygltf::Model& m, const std::string& file, const BufferFiles& folder)
        : model(m), path(file), files(folder), read(m, file) {}

    GltfTriangles Read() {
        out.mesh.name = std::filesystem::path(path).stem().string();
        for (auto& uv : uvs) uv.emplace();
        // Without scenes every mesh is shown once, where it stands.
        const int sceneIndex = model.scenes.empty() ? -1 : std::max(model.defaultScene, 0);
        if (sceneIndex >= static_cast<int>(model.scenes.size())) read.Fail("the default scene does not exist");
        if (sceneIndex < 0) {
            for (size_t m = 0; m < model.meshes.size(); ++m) Place(static_cast<int>(m), Placement(kIdentity), "");
        } else {
            Walk(model.scenes[static_cast<size_t>(sceneIndex)]);
        }
        if (placedMeshes == 1 && !singleName.empty()) out.mesh.name = singleName;
        if (normals) out.mesh.normals = std::move(*normals);
        if (tangents) out.mesh.tangents = std::move(*tangents);
        for (int c = 0; c < kGltfUvChannels; ++c)
            if (uvs[c]) out.mesh.uvs[c] = std::move(*uvs[c]);
        if (colors) out.mesh.colors = std::move(*colors);
        CountNotCarried(out.notCarried, model.skins.size(), "skin", "skins");
        CountNotCarried(out.notCarried, model.animations.size(), "animation", "animations");
        CountNotCarried(out.notCarried, model.cameras.size(), "camera", "cameras");
        for (const tinygltf::Material& material : model.materials)
            if (!material.name.empty()) out.looks.push_back(LookOf(material));
        return std::move(out);
    }

private:
    MaterialLook LookOf(const tinygltf::Material& material) const {
        MaterialLook look;
        look.name = material.name;
        const std::vector<double>& c = material.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            look.baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                              static_cast<float>(c[3])};
        const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
        if (texture < 0 || static_cast<size_t>(texture) >= model.textures.size()) return look;
        const int source = model.textures[static_cast<size_t>(texture)].source;
        if (source < 0 || static_cast<size_t>(source) >= model.images.size()) return look;
        const tinygltf::Image& image = model.images[static_cast<size_t>(source)];
        look.imageMimeType = image.mimeType;
        if (image.bufferView >= 0 && static_cast<size_t>(image.bufferView) < model.bufferViews.size()) {
            const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(image.bufferView)];
            if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return look;
            const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
            if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) return look;
            look.imageBytes.assign(reinterpret_cast<const char*>(data.data()) + view.byteOffset, view.byteLength);
        } else if (const size_t comma = image.uri.find(";base64,");
                   image.uri.starts_with("data:") && comma != std::string::npos) {
            look.imageMimeType = image.uri.substr(5, comma - 5);
            look.imageBytes = DecodeBase64(std::string_view(image.uri).substr(comma + 8)).value_or("");
        } else if (const DataUri* uri = files.DataUriNamed(image.uri)) {
            look.imageMimeType = uri->mimeType;
            look.imageBytes = std::string(uri->bytes);
        } else if (!image.uri.empty()) {
            std::error_code ec;
            const std::filesystem::path file = std::filesystem::path(path).parent_path() / image.uri;
            // Only from the model's own folder and below, as its buffers are.
            if (files.Inside(file.string()) && std::filesystem::is_regular_file(file, ec)) look.imageFile = file.string();
        }
        return look;
    }

    // Nodes are walked with a stack of their own: a deep or cyclic hierarchy must not exhaust the call stack.
    void Walk(const tinygltf::Scene& scene) {
        // One node still to visit, with the world transform of its parent and its distance from
        // the scene's root.
        struct Pending {
            int node;
            Matrix parent;
            size_t depth;
        };
        std::vector<Pending> stack;
        // Pushed in reverse so that nodes are popped in file order; the children below are treated
        // alike, which makes the submesh order a depth-first walk of the scene.
        for (auto it = scene.nodes.rbegin(); it != scene.nodes.rend(); ++it) stack.push_back({*it, kIdentity, 0});
        // A node may be the child of many: without a bound, a few shared levels place a mesh millions of times.
        constexpr size_t kMaxVisits = 1 << 20;
        size_t visits = 0;
        while (!stack.empty()) {
            const Pending p = stack.back();
            stack.pop_back();
            // Counts visits, not distinct nodes, so a shared node counts once for every path that
            // leads to it.
            if (++visits > kMaxVisits) read.Fail("the scene places more than a million nodes");
            if (p.node < 0 || static_cast<size_t>(p.node) >= model.nodes.size())
                read.Fail("node " + std::to_string(p.node) + " does not exist");
            // A path that repeats no node is at most one less deep than the number of nodes, so a
            // greater depth than that number proves a cycle.
            if (p.depth > model.nodes.size()) read.Fail("node " + std::to_string(p.node) + " is its own ancestor");
            const tinygltf::Node& node = model.nodes[static_cast<size_t>(p.node)];
            // The parent's matrix stands on the left; swapping the factors would apply the
            // parent's transform before the node's own.
            const Matrix world = Multiply(p.parent, LocalTransform(node));
            if (node.mesh >= 0) Place(node.mesh, Placement(world), node.name);
            for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
                stack.push_back({*it, world, p.depth + 1});
        }
    }

    void Place(int meshIndex, const Placement& placement, const std::string& nodeName) {
        if (static_cast<size_t>(meshIndex) >= model.meshes.size())
            read.Fail("mesh " + std::to_string(meshIndex) + " does not exist");
        const tinygltf::Mesh& mesh = model.meshes[static_cast<size_t>(meshIndex)];
        const std::string name = nodeName.empty() ? mesh.name : nodeName;
        ++placedMeshes;
        singleName = mesh.name.empty() ? nodeName : mesh.name;
        std::map<std::vector<int>, int32_t> blockStart;  // primitives over the same accessors share vertices
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = mesh.primitives[p];
            const std::string where = "mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(p);
            if (const char* kind = ModeName(primitive.mode))
                read.Fail(where + " draws " + kind + ", not a surface");
            if (primitive.mode > TINYGLTF_MODE_TRIANGLE_FAN)
                read.Fail(where + " has an unknown mode " + std::to_string(primitive.mode));
            auto draco = primitive.extensions.find(kDraco);
            std::vector<int> key{draco != primitive.extensions.end() ? -2 - static_cast<int>(p) : 0,
                                 AttributeOf(primitive, "POSITION"), AttributeOf(primitive, "NORMAL"),
                                 AttributeOf(primitive, "TANGENT")};
            for (const char* uvName : kGltfUvNames) key.push_back(AttributeOf(primitive, uvName));
            key.push_back(AttributeOf(primitive, "COLOR_0"));
            if (key[1] < 0) read.Fail(where + " has no POSITION");
            auto [start, added] = blockStart.try_emplace(key, static_cast<int32_t>(out.mesh.positions.size()));
            // A primitive over accessors read already shares their vertices, which are not read again.
            std::vector<int32_t> corners;
            int32_t blockCount = 0;
            if (draco != primitive.extensions.end()) {
                Block block = DracoBlock(draco->second, where);
                blockCount = Append(block, placement);
                corners = std::move(block.indices);
            } else {
                blockCount = added ? Append(AccessorBlock(key), placement)
                                   : static_cast<int32_t>(read.Count(key[1], "POSITION"));
                if (primitive.indices >= 0) {
                    corners = read.Indices(primitive.indices);
                } else {
                    corners.resize(static_cast<size_t>(blockCount));
                    for (int32_t i = 0; i < blockCount; ++i) corners[static_cast<size_t>(i)] = i;
                }
            }
            for (int32_t index : corners)
                if (index >= blockCount)
                    read.Fail(where + " uses vertex " + std::to_string(index) + " of " + std::to_string(blockCount));
            std::vector<int32_t> triangles = Triangles(corners, primitive.mode, where);
            for (int32_t& index : triangles) index += start->second;
            if (placement.mirrored)
                for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
            out.mesh.submeshes.push_back(std::move(triangles));
            std::string material;
            if (primitive.material >= 0 && static_cast<size_t>(primitive.material) < model.materials.size())
                material = model.materials[static_cast<size_t>(primitive.material)].name;
            out.names.materials.push_back(material);
            if (!name.empty())
                out.names.groups.push_back({static_cast<int32_t>(out.mesh.submeshes.size()) - 1, 0, 0, name, ""});
        }
    }

    /// Triangle lists as they are; strips and fans unrolled, dropping the repeated-index triangles
    /// that join strips.
    std::vector<int32_t> Triangles(const std::vector<int32_t>& c, int mode, const std::string& where) const {
        // A mode of -1 is treated as a plain triangle list.
        if (mode == TINYGLTF_MODE_TRIANGLES || mode == -1) {
            if (c.size() % 3 != 0) read.Fail(where + ": the index count is not a multiple of 3");
            return c;
        }
        std::vector<int32_t> t;
        // Corners 0 1 2 3 give (0,1,2) and (0,2,3) as a fan, and (0,1,2) and (2,1,3) as a strip.
        // Odd strip triangles swap their first two corners, as their winding would otherwise
        // alternate. Fewer than three corners give no triangle.
        for (size_t i = 2; i < c.size(); ++i) {
            std::array<int32_t, 3> tri = mode == TINYGLTF_MODE_TRIANGLE_FAN ? std::array{c[0], c[i - 1], c[i]}
                                         : i % 2 == 0                       ? std::array{c[i - 2], c[i - 1], c[i]}
                                                                            : std::array{c[i - 1], c[i - 2], c[i]};
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
            t.insert(t.end(), tri.begin(), tri.end());
        }
        return t;
    }

    Block AccessorBlock(const std::vector<int>& key) const {
        Block b;
        b.positions = read.Floats<Vec3>(key[1], TINYGLTF_TYPE_VEC3, "POSITION");
        const size_t count = b.positions.size();
        auto matching = [&](int accessor, const char* what) {
            if (accessor >= 0 && read.Count(accessor, what) != count)
                read.Fail(accessor, std::string(what) + " has another count than POSITION");
            return accessor >= 0;
        };
        if (matching(key[2], "NORMAL")) b.normals = read.Floats<Vec3>(key[2], TINYGLTF_TYPE_VEC3, "NORMAL");
        if (matching(key[3], "TANGENT")) b.tangents = read.Floats<Vec4>(key[3], TINYGLTF_TYPE_VEC4, "TANGENT");
        for (int c = 0; c < kGltfUvChannels; ++c)
            if (matching(key[4 + c], kGltfUvNames[c]))
                b.uvs[c] = read.Floats<Vec2>(key[4 + c], TINYGLTF_TYPE_VEC2, kGltfUvNames[c]);
        // Colours are RGB or RGBA; RGB is opaque.
        if (const int color = key[4 + kGltfUvChannels]; matching(color, "COLOR_0")) {
            if (read.Type(color, "COLOR_0") == TINYGLTF_TYPE_VEC4) {
                b.colors = read.Floats<Vec4>(color, TINYGLTF_TYPE_VEC4, "COLOR_0");
            } else {
                b.colors.emplace();
                for (Vec3 c : read.Floats<Vec3>(color, TINYGLTF_TYPE_VEC3, "COLOR_0")) b.colors->push_back({c.x, c.y, c.z, 1});
            }
        }
        return b;
    }

    Block DracoBlock(const tinygltf::Value& extension, const std::string& where) const {
        const tinygltf::Value& viewValue = extension.Get("bufferView");
        const int viewIndex = viewValue.IsInt() ? viewValue.GetNumberAsInt() : -1;
        if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model.bufferViews.size())
            read.Fail(where + ": the Draco data has no buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(viewIndex)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
            read.Fail(where + ": the Draco buffer view has no buffer");
        const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            read.Fail(where + ": the Draco data runs past the end of its buffer");
        draco::DecoderBuffer buffer;
        buffer.Init(reinterpret_cast<const char*>(data.data() + view.byteOffset), view.byteLength);
        draco::Decoder decoder;
        auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
        if (!decoded.ok()) read.Fail(where + ": bad Draco data (" + decoded.status().error_msg_string() + ")");
        const std::unique_ptr<draco::Mesh> mesh = std::move(decoded).value();
        const tinygltf::Value& attributes = extension.Get("attributes");
        auto attribute = [&](const char* name, int components) -> const draco::PointAttribute* {
            if (!attributes.Has(name)) return nullptr;
            const tinygltf::Value& id = attributes.Get(name);
            const draco::PointAttribute* a = id.IsInt() ? mesh->GetAttributeByUniqueId(
                                                              static_cast<uint32_t>(id.GetNumberAsInt()))
                                                        : nullptr;
            if (!a || a->num_components() < components)
                read.Fail(where + ": the Draco data lacks its " + std::string(name));
            return a;
        };
        const uint32_t points = mesh->num_points();
        auto values = [&](const draco::PointAttribute* a, auto& to, int components) {
            using V = typename std::remove_reference_t<decltype(to)>::value_type;
            to.resize(points);
            for (uint32_t i = 0; i < points; ++i) {
                float c[4] = {0, 0, 0, 0};
                a->ConvertValue<float>(a->mapped_index(draco::PointIndex(i)), static_cast<int8_t>(components), c);
                for (int k = 0; k < components; ++k)
                    if (!std::isfinite(c[k])) read.Fail(where + ": a Draco coordinate is not finite");
                if constexpr (std::is_same_v<V, Vec2>) to[i] = {c[0], c[1]};
                else if constexpr (std::is_same_v<V, Vec3>) to[i] = {c[0], c[1], c[2]};
                else to[i] = {c[0], c[1], c[2], c[3]};
            }
        };
        Block b;
        const draco::PointAttribute* positions = attribute("POSITION", 3);
        if (!positions) read.Fail(where + ": the Draco data has no POSITION");
        values(positions, b.positions, 3);
        if (const draco::PointAttribute* a = attribute("NORMAL", 3)) values(a, b.normals.emplace(), 3);
        if (const draco::PointAttribute* a = attribute("TANGENT", 4)) values(a, b.tangents.emplace(), 4);
        for (int c = 0; c < kGltfUvChannels; ++c)
            if (const draco::PointAttribute* a = attribute(kGltfUvNames[c], 2)) values(a, b.uvs[c].emplace(), 2);
        // Colours are RGB or RGBA; RGB is opaque.
        if (const draco::PointAttribute* a = attribute("COLOR_0", 3)) {
            const int channels = std::min<int>(a->num_components(), 4);
            values(a, b.colors.emplace(), channels);
            if (channels == 3)
                for (Vec4& c : *b.colors) c.w = 1;
        }
        b.indices.reserve(static_cast<size_t>(mesh->num_faces()) * 3);
        for (uint32_t f = 0; f < mesh->num_faces(); ++f)
            for (const draco::PointIndex& corner : mesh->face(draco::FaceIndex(f)))
                b.indices.push_back(static_cast<int32_t>(corner.value()));
        return b;
    }

    /// Adds the block's vertices, placed; returns their count.
    int32_t Append(const Block& b, const Placement& placement) {
        if (b.positions.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - out.mesh.positions.size())
            read.Fail("more vertices than a mesh can hold");
        for (Vec3 p : b.positions) out.mesh.positions.push_back(placement.Point(p));
        auto keep = [](auto& whole, const auto& part, auto place) {
            if (!whole) return;
            if (!part) return whole.reset();
            for (const auto& v : *part) whole->push_back(place(v));
        };
        keep(normals, b.normals, [&](Vec3 n) { return placement.Direction(n, true); });
        keep(tangents, b.tangents, [&](Vec4 t) {
            const Vec3 d = placement.Direction({t.x, t.y, t.z}, false);
            return Vec4{d.x, d.y, d.z, t.w};
        });
        for (int c = 0; c < kGltfUvChannels; ++c) keep(uvs[c], b.uvs[c], [](Vec2 v) { return v; });
        keep(colors, b.colors, [](Vec4 c) { return c; });
        return static_cast<int32_t>(b.positions.size());
    }

    const tinygltf::Model& model;
    const std::string& path;
    const BufferFiles& files;
    AccessorReader read;
    GltfTriangles out;
    std::optional<std::vector<Vec3>> normals{std::in_place};
    std::optional<std::vector<Vec4>> tangents{std::in_place};
    std::array<std::optional<std::vector<Vec2>>, kGltfUvChannels> uvs;
    std::optional<std::vector<Vec4>> colors{std::in_place};
    int placedMeshes = 0;
    std::string singleName;
};

}  // namespace

GltfTriangles ReadGltfFile(const std::string& path) {
    std::string fileBytes = ReadFileBytes(path);
    const bool binary = MeshFormatOf(path) == MeshFormat::glb;
    std::error_code ec;
    BufferFiles files{std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec).parent_path(), ec), {}};
    // The decoded data URIs stay in fileBytes, which outlives the loading.
    std::optional<std::string> named = binary ? std::nullopt : TakeDataUris(fileBytes, files.dataUris);
    std::string bytes = named ? std::move(*named) : std::string();
    if (!named) bytes.swap(fileBytes);
    const std::string_view json = JsonOf(bytes, binary);
    RequireShallow(json, path);
    if (std::optional<std::string> changed = CheckedJson(json, path))
        bytes = binary ? WithJsonChunk(bytes, std::move(*changed)) : std::move(*changed);

    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&BufferFiles::Exists, &BufferFiles::Expand, &BufferFiles::Read, &BufferFiles::Write,
                           &files});
    loader.SetImageLoader(&BufferFiles::SkipImage, nullptr);
    std::string err, warn;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         static_cast<unsigned int>(bytes.size()), folder)
                           : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                        static_cast<unsigned int>(bytes.size()), folder);
    if (!ok) throw LoadError(path, std::move(err));
    return GltfReader(model, path, files).Read();
}

}  // namespace meshx
