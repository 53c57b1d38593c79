#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include "mesh/io/Base64.h"
#include "mesh/io/FileError.h"
#include "tests/support/TempDir.h"
#include "mesh/io/GltfFile.h"
#include "mesh/io/MeshFile.h"

namespace meshx {
namespace {

// A box of 24 vertices, four per side, each side's two triangles consecutive and sharing its diagonal.
TriangleMeshArrays Box() {
    TriangleMeshArrays box;
    box.name = "Box";
    const Vec3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<int32_t> triangles;
    box.uvs[0].emplace();
    for (const auto& side : sides) {
        const auto first = static_cast<int32_t>(box.positions.size());
        for (int c : side) {
            box.positions.push_back(corners[c]);
            // The corner number serves as u, so the three vertices that meet at a corner agree in
            // position and texture coordinate and differ only by index.
            box.uvs[0]->push_back({static_cast<float>(c), 0});
        }
        // Indices are offset by the side's first vertex: the second side starts at 4 and adds 4,
        // 5, 6 and 4, 6, 7.
        for (int32_t i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }
    box.submeshes.push_back(triangles);
    return box;
}

class GltfTest : public testing::Test {
protected:
    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned. Binary mode keeps newlines as given, and a second call
    // with the same name replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Only FileError is turned into text; another exception type escapes and fails the test. A
    // read that succeeds gives "no error", which matches none of the expected messages.
    std::string FailureOf(const std::string& path) {
        try {
            ReadGltfFile(path);
        } catch (const FileError& e) {
            return e.what();
        }
        return "no error";
    }
    testing_support::TempDir dir;
};

TEST_F(GltfTest, RoundTripKeepsEverything) {
    TriangleMeshArrays mesh = Box();
    mesh.normals.emplace();
    mesh.tangents.emplace();
    mesh.uvs[2].emplace();
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        mesh.normals->push_back({0.5f, static_cast<float>(v), -1});
        mesh.tangents->push_back({1, 0, 0, v % 2 ? 1.0f : -1.0f});
        mesh.uvs[2]->push_back({0.1f * static_cast<float>(v), 3});
    }
    mesh.submeshes.push_back({2, 1, 0});
    MeshNames names;
    names.materials = {"wood", "steel"};
    for (const char* name : {"box.gltf", "box.glb"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        {
            std::ofstream file(path, std::ios::binary);
            WriteGltf(mesh, names, {}, std::string(name).ends_with(".glb"), file, path);
        }
        GltfTriangles back = ReadGltfFile(path);
        EXPECT_EQ(back.mesh, mesh);
        EXPECT_EQ(back.names.materials, names.materials);
    }
}

// A file as other writers make them: 16-bit indices, normalised 8-bit texture coordinates, no mesh name.
// `primitive` and `tail` let cases change the primitive and add nodes and scenes.
std::string SmallGltf(int positionCount, const std::string& primitive = R"("indices": 1)",
                      const std::string& tail = "") {
    // Only the count of the position accessor varies; the buffer views stay fixed. Three positions
    // of 12 bytes fill the 36-byte view exactly. `primitive` follows a comma and so can't be
    // empty, while `tail` lands inside the root object after "meshes" and must bring its own
    // leading comma.
    return R"({"asset": {"version": "2.0"},
  "buffers": [{"byteLength": 50, "uri": "data:application/octet-stream;base64,)"
           "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAAAAP8AAP8="
           R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                  {"buffer": 0, "byteOffset": 44, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           std::to_string(positionCount) + R"(, "type": "VEC3"},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                {"bufferView": 2, "componentType": 5121, "normalized": true, "count": 3, "type": "VEC2"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 2}, )" +
           primitive + "}]}]" + tail + "}";
}

TEST_F(GltfTest, ReadsOtherComponentTypes) {
    GltfTriangles read = ReadGltfFile(Write("corner.gltf", SmallGltf(3)));
    // With no mesh name in the JSON, the name comes from the file name without its extension.
    EXPECT_EQ(read.mesh.name, "corner");
    EXPECT_EQ(read.mesh.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(read.mesh.uvs[0], (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_FALSE(read.mesh.normals);
    EXPECT_EQ(read.mesh.submeshes, (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
}

TEST_F(GltfTest, NodesPlaceMeshesWithTheirTransforms) {
    // The one mesh placed twice: moved by 10 on x under a parent, and scaled by -1 on z (mirrored, so
    // the winding turns).
    const std::string nodes = R"(, "scene": 0, "scenes": [{"nodes": [0, 2]}],
  "nodes": [{"translation": [10, 0, 0], "children": [1]}, {"mesh": 0, "name": "moved"},
            {"mesh": 0, "scale": [1, 1, -1], "name": "mirrored"}])";
    GltfTriangles read = ReadGltfFile(Write("placed.gltf", SmallGltf(3, R"("indices": 1)", nodes)));
    EXPECT_EQ(read.mesh.positions,
              (std::vector<Vec3>{{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {0, 0, -0.0f}, {1, 0, -0.0f}, {0, 1, -0.0f}}));
    // Each placement appends its own three vertices, so the second copy's indices start at 3. Its
    // 3, 4, 5 becomes 3, 5, 4 because a negative scale on one axis turns the triangle over. Both
    // copies stay in one submesh.
    EXPECT_EQ(read.mesh.submeshes, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {3, 5, 4}}));
    ASSERT_EQ(read.names.groups.size(), 2u);
    EXPECT_EQ(read.names.groups[0].object, "moved");
    EXPECT_EQ(read.names.groups[1].object, "mirrored");
}

TEST_F(GltfTest, StripsAndFansBecomeTriangles) {
    // Four vertices would be needed for two triangles; three give one of each kind.
    for (int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        GltfTriangles read =
            ReadGltfFile(Write("s.gltf", SmallGltf(3, R"("indices": 1, "mode": )" + std::to_string(mode))));
        EXPECT_EQ(read.mesh.submeshes, (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
    }
}

TEST_F(GltfTest, RefusesWhatIsNotASurfaceOrNotVersion2) {
    // `message` may stand anywhere in the failure text; the path in front of it is checked
    // separately.
    struct Case {
        std::string text;
        std::string message;
    };
    // Four positions need 48 bytes, which the 50-byte buffer could hold but the 36-byte view
    // can't, so the check must use the view. A count of 2147483648 times 12 is a multiple of 2^32
    // and would wrap to 0 in 32 bits, seeming to fit. The 1.0 file has "meshes" as an object, so
    // the version must be judged before the array is expected. The deep nesting must meet a depth
    // limit before recursion can exhaust the stack.
    const Case cases[] = {
        {SmallGltf(3, R"("indices": 1, "mode": 0)"), "mesh 0 primitive 0 draws points, not a surface"},
        {SmallGltf(3, R"("indices": 1, "mode": 1)"), "mesh 0 primitive 0 draws lines, not a surface"},
        {SmallGltf(3, R"("indices": 1, "mode": 3)"), "mesh 0 primitive 0 draws a line strip, not a surface"},
        {SmallGltf(4), "accessor 0: POSITION runs past the end of its buffer"},
        {std::string(SmallGltf(3)).replace(SmallGltf(3).find(R"("count": 3, "type": "VEC3")"), 10,
                                           R"("count": 2147483648)"),
         "accessor 0: POSITION runs past the end of its buffer"},
        {R"({"asset": {"version": "1.0"}, "meshes": {}})", "glTF 1.0 is not supported; convert the file to glTF 2.0"},
        {R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "."}]})", "File not found : ."},
        {std::string(20000, '[') + std::string(20000, ']'), "nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = Write("bad.gltf", c.text);
        const std::string failure = FailureOf(path);
        EXPECT_EQ(failure.substr(0, path.size() + 1), path + ":") << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

TEST_F(GltfTest, BadFilesNameTheFileAndTheLine) {
    const std::string path = Write("bad.gltf", "{ \"asset\": { \"version\": \"2.0\" },\n  \"meshes\": [");
    const std::string missing = (dir / "none.glb").string();
    const std::pair<std::string, std::string> cases[] = {{path, path + ":2: "},
                                                         {missing, missing + ": cannot open the file"},
                                                         {dir.path().string(), dir.path().string() + ": is a folder"}};
    for (const auto& [file, start] : cases) {
        const std::string failure = FailureOf(file);
        EXPECT_EQ(failure.substr(0, start.size()), start) << failure;
    }
    // A long data URI that is not base64: the message quotes a short piece of it at most.
    const std::string uri = Write("uri.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 12,
  "uri": "data:application/octet-stream;base64,)" + std::string(100000, '!') + R"("}]})");
    const std::string failure = FailureOf(uri);
    EXPECT_EQ(failure.substr(0, uri.size() + 2), uri + ": ") << failure;
    EXPECT_LE(failure.size(), uri.size() + 2 + 80 + 3) << failure;
}

TEST_F(GltfTest, MeshesWithoutTrianglesWriteFilesThatReadBack) {
    TriangleMeshArrays noFaces = Box();
    noFaces.submeshes = {{}, {0, 1, 2}, {}};
    const MeshNames names{"", {"a", "b", "c"}, {}};
    for (const TriangleMeshArrays& mesh : {TriangleMeshArrays{}, noFaces}) {
        for (bool binary : {false, true}) {
            const std::string path = (dir / (binary ? "m.glb" : "m.gltf")).string();
            {
                std::ofstream file(path, std::ios::binary);
                WriteGltf(mesh, names, {}, binary, file, path);
            }
            const GltfTriangles back = ReadGltfFile(path);
            EXPECT_EQ(back.mesh.submeshes.size(), mesh.submeshes.empty() ? 0u : 1u);
        }
    }
}

// Packs three bytes into 24 bits and emits four 6-bit digits, high bits first. A last group of n
// bytes gives n + 1 digits and is padded with '=': the single byte 77 becomes 19, 16, or "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // Without the unsigned cast, a byte of 128 or more could sign-extend and overwrite the
        // bytes already shifted into v.
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

TEST_F(GltfTest, DracoPrimitivesAreDecoded) {
    // A unit square of two triangles, compressed, each corner's RGB colour its position.
    draco::TriangleSoupMeshBuilder builder;
    builder.Start(2);
    const int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    const int color = builder.AddAttribute(draco::GeometryAttribute::COLOR, 3, draco::DT_FLOAT32);
    const float p[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int a : {position, color}) {
        builder.SetAttributeValuesForFace(a, draco::FaceIndex(0), p[0], p[1], p[2]);
        builder.SetAttributeValuesForFace(a, draco::FaceIndex(1), p[0], p[2], p[3]);
    }
    std::unique_ptr<draco::Mesh> square = builder.Finalize();
    draco::Encoder encoder;
    draco::EncoderBuffer buffer;
    ASSERT_TRUE(encoder.EncodeMeshToBuffer(*square, &buffer).ok());
    const std::string bytes(buffer.data(), buffer.size());
    const std::string gltf =
        R"({"asset": {"version": "2.0"}, "extensionsUsed": ["KHR_draco_mesh_compression"],
  "extensionsRequired": ["KHR_draco_mesh_compression"],
  "buffers": [{"byteLength": )" + std::to_string(bytes.size()) +
        R"(, "uri": "data:application/octet-stream;base64,)" + Base64(bytes) + R"("}],
  "bufferViews": [{"buffer": 0, "byteLength": )" + std::to_string(bytes.size()) + R"(}],
  "accessors": [{"componentType": 5126, "count": 4, "type": "VEC3"}, {"componentType": 5125, "count": 6, "type": "SCALAR"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "extensions": {"KHR_draco_mesh_compression":
    {"bufferView": 0, "attributes": {"POSITION": )" +
        std::to_string(square->attribute(position)->unique_id()) + R"(, "COLOR_0": )" +
        std::to_string(square->attribute(color)->unique_id()) + "}}}}]}]}";
    const GltfTriangles read = ReadGltfFile(Write("square.gltf", gltf));
    ASSERT_EQ(read.mesh.submeshes.size(), 1u);
    EXPECT_EQ(read.mesh.submeshes[0].size(), 6u);
    // The encoder may reorder points and faces; the corners it gives back must be the square's.
    std::vector<std::array<float, 3>> corners;
    for (int32_t v : read.mesh.submeshes[0])
        corners.push_back({read.mesh.positions[v].x, read.mesh.positions[v].y, read.mesh.positions[v].z});
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    EXPECT_EQ(corners, (std::vector<std::array<float, 3>>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(read.mesh.colors);
    ASSERT_EQ(read.mesh.colors->size(), read.mesh.positions.size());
    for (size_t v = 0; v < read.mesh.positions.size(); ++v) {
        const Vec3 at = read.mesh.positions[v];
        EXPECT_EQ((*read.mesh.colors)[v], (Vec4{at.x, at.y, at.z, 1})) << v;
    }
}

TEST_F(GltfTest, AFullDiskIsAnError) {
    std::ofstream full("/dev/full", std::ios::binary);
    ASSERT_TRUE(full.is_open());
    MeshNames names;
    EXPECT_THROW(WriteGltf(Box(), names, {}, true, full, "/dev/full"), FileError);
}

// A textured material goes with the mesh: its image beside a .gltf (copied, or written from the bytes
// a .glb held), inside a .glb, and as map_Kd of the .mtl made beside an .obj.
TEST_F(GltfTest, MaterialsKeepTheirColourAndTextureImage) {
    const std::string image = "\x89PNG\r\n\x1a\n not really an image, but bytes to carry";
    Write("logo.png", image);
    const std::string source = Write("logo.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36,
  "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]}],
 "materials": [{"name": "logo", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1],
                "baseColorTexture": {"index": 0}}}],
 "textures": [{"source": 0}], "images": [{"uri": "logo.png"}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}]})");
    auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const NamedMesh read = ReadMeshFile(source, false);
    ASSERT_EQ(read.looks.size(), 1u);
    EXPECT_EQ(read.looks[0].name, "logo");
    EXPECT_EQ(read.looks[0].baseColor, (Vec4{1, 0.5f, 0.25f, 1}));
    std::filesystem::create_directories(dir / "out");
    std::ostringstream unused;
    WriteMeshFile(read, (dir / "out" / "copy.gltf").string(), unused);
    EXPECT_EQ(contents(dir / "out" / "logo.png"), image);
    WriteMeshFile(read, (dir / "out" / "inside.glb").string(), unused);
    const NamedMesh fromGlb = ReadMeshFile((dir / "out" / "inside.glb").string(), false);
    ASSERT_EQ(fromGlb.looks.size(), 1u);
    EXPECT_EQ(fromGlb.looks[0].imageBytes, image);
    EXPECT_EQ(fromGlb.looks[0].baseColor, (Vec4{1, 0.5f, 0.25f, 1}));
    WriteMeshFile(fromGlb, (dir / "out" / "again.gltf").string(), unused);
    EXPECT_EQ(contents(dir / "out" / "again-0.png"), image);
    EXPECT_EQ(ReadMeshFile((dir / "out" / "again.gltf").string(), false).looks[0].imageFile,
              (dir / "out" / "again-0.png").string());
    WriteMeshFile(read, (dir / "out" / "mesh.obj").string(), unused);
    EXPECT_EQ(contents(dir / "out" / "mesh.mtl"), "# materials of mesh.obj\n\nnewmtl logo\nKd 1 0.5 0.25\nmap_Kd logo.png\n");
}

TEST(Base64, DecodesInPlaceAndRefusesWhatIsNotBase64) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"}, {"TW\nFu", "Man"}, {"", ""},
        {"AAAA", std::string(3, '\0')}, {"-_8=", "\xfb\xff"}, {"T!Fu", std::nullopt}, {"TWFu\"", std::nullopt}};
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DecodeBase64(text), bytes);
    }
}

}  // namespace
}  // namespace meshx
