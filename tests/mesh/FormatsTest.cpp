#include <gtest/gtest.h>
#include <sys/stat.h>
#include <array>
#include <bit>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "mesh/io/FileError.h"
#include "tests/support/TempDir.h"
#include "mesh/io/MeshFile.h"
#include "mesh/io/ObjReader.h"
#include "mesh/io/OffFile.h"
#include "mesh/io/PlyFile.h"
#include "mesh/io/StlFile.h"
#include "meshx/CatmullClark.h"

namespace meshx {
namespace {

// A hard-edged, seamed cube in two materials, with objects and groups over face runs.
const char* const kCube =
    "mtllib cube.mtl\n"
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.1 0.3\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "o box\ng front back\nusemtl wood\nf 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/5/2\n"
    "g sides\nusemtl steel\nf 1/1/3 2/2/3 6/3/3 5/4/3\nf 4/1/4 8/2/4 7/3/4 3/4/4\n"
    "o lid\ng\nusemtl wood\nf 1/1/5 5/2/5 8/3/5 4/4/5\nf 2/1/6 3/2/6 7/3/6 6/4/6\n";

using Corners = std::vector<std::vector<Vec3>>;

/// Each face as the positions of its corners, per submesh, or all in one list.
std::vector<Corners> CornersOf(const MeshX& mesh, bool oneList) {
    std::vector<Corners> out;
    for (const Submesh& s : mesh.submeshes) {
        // With `oneList` the first submesh opens the only list and later ones add to it; otherwise
        // each submesh opens its own. A mesh without submeshes gives an empty result.
        if (out.empty() || !oneList) out.emplace_back();
        for (int32_t f = 0; f < s.faces.Count(); ++f) {
            std::vector<Vec3> face;
            // Corners are compared by coordinates and not by index, since a format may number its
            // positions and vertices differently.
            for (int32_t v : s.faces[f]) face.push_back(mesh.positions[(*mesh.posIndices)[v]]);
            out.back().push_back(face);
        }
    }
    return out;
}

class FormatsTest : public testing::Test {
protected:
    // Binary mode keeps the bytes exactly as given, with no change of line ends. The unnamed
    // stream closes at the end of its statement, so the file is complete when the path is
    // returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testing_support::TempDir dir;
};

TEST_F(FormatsTest, EveryFormatReadsBackItsFacesAndNames) {
    struct Case {
        const char* file;
        bool submeshes;  // kept apart, with their material names
        bool groups;     // object and group names kept
        bool seams;      // texture coordinates and normals kept
        WriteOptions options;
    };
    const WriteOptions plain, stlText{.stlAscii = true};
    const Case cases[] = {{"cube.obj", true, true, true, plain},   {"cube.gltf", true, false, true, plain},
                          {"cube.glb", true, false, true, plain},  {"cube.ply", false, false, true, plain},
                          {"cube.off", false, false, false, plain}, {"cube.stl", false, false, false, plain},
                          {"text.stl", true, false, false, stlText}};
    const NamedMesh cube = ToNamedMesh(ParseObj(kCube, "cube.obj", "cube"), false);
    ASSERT_EQ(cube.mesh.submeshes.size(), 3u);
    ASSERT_EQ(cube.names.groups.size(), 3u);
    std::ostringstream unused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        WriteMeshFile(cube, path, unused, c.options);
        const NamedMesh back = ReadMeshFile(path, false);
        EXPECT_EQ(CornersOf(back.mesh, !c.submeshes), CornersOf(cube.mesh, !c.submeshes));
        if (c.submeshes) {
            EXPECT_EQ(back.names.materials, cube.names.materials);
        }
        if (c.groups) {
            EXPECT_EQ(back.names, cube.names);
        }
        if (c.seams) {
            EXPECT_EQ(back.mesh.vertexCount(), cube.mesh.vertexCount());
            EXPECT_EQ(back.mesh.uvs0, cube.mesh.uvs0);
        } else {
            EXPECT_EQ(back.mesh.positions.size(), cube.mesh.positions.size());
        }
    }
}

TEST_F(FormatsTest, PlyReadsAsciiAndBinaryAlike) {
    // The unused `red` column and the double z check that the reader steps over properties it does
    // not need and takes each value by its declared type.
    const std::string ascii = "ply\nformat ascii 1.0\ncomment a square\nelement vertex 4\nproperty float x\n"
                              "property float y\nproperty double z\nproperty uchar red\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n"
                              "0 0 0 255\n1 0 0 0\n1 1 0 0\n0 1 0 9\n4 0 1 2 3\n";
    std::string big = "ply\nformat binary_big_endian 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 1\nproperty list uchar uint vertex_indices\nend_header\n";
    auto putFloat = [&big](float f) {
        const auto bits = std::bit_cast<uint32_t>(f);
        // Writes the highest byte first whatever the host's own order: 1.0f becomes 3f 80 00 00.
        for (int shift : {24, 16, 8, 0}) big.push_back(static_cast<char>((bits >> shift) & 0xff));
    };
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}}) putFloat(p.x), putFloat(p.y), putFloat(p.z);
    // The list starts with its length as a single byte, followed by four indices of four bytes
    // each, as the header declares.
    big.push_back(4);
    // The bytes are given as a list of characters because a string literal would end at its first
    // zero.
    for (char i : {'\0', '\1', '\2', '\3'}) big.append({'\0', '\0', '\0', i});
    for (const std::string& bytes : {ascii, big}) {
        const PolygonModel model = ParsePly(bytes, "s.ply", "s");
        EXPECT_EQ(model.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
        ASSERT_EQ(model.submeshes.size(), 1u);
        EXPECT_EQ(model.submeshes[0].faces, (RaggedArray<int32_t>{{0, 1, 2, 3}}));
    }
}

TEST_F(FormatsTest, PlyEdgesCarryCreasesBothWays) {
    // Vertices 4 and 0 share a position: a crease names positions, whichever vertex the file used.
    const std::string ply = "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\n"
                            "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                            "element edge 3\nproperty int vertex1\nproperty int vertex2\nproperty float crease\n"
                            "end_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 0\n4 0 1 2 3\n"
                            "4 1 2.5\n1 2 0\n2 3 10\n";
    const NamedMesh read = ToNamedMesh(ParsePly(ply, "e.ply", "e"), false);
    EXPECT_EQ(read.mesh.creases, (std::vector<Crease>{{0, 1, 2.5f}, {2, 3, 10.0f}}));
    EXPECT_EQ(ToNamedMesh(ParsePly(ply, "e.ply", "e"), true).mesh.creases, read.mesh.creases);
    const std::string path = (dir / "back.ply").string();
    std::ostringstream unused;
    WriteMeshFile(read, path, unused);
    EXPECT_EQ(ReadMeshFile(path, false).mesh.creases, read.mesh.creases);
    // An edge element without creases is skipped; one naming a vertex that is not there is refused.
    const std::string plain = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                              "property float z\nelement edge 1\nproperty int vertex1\nproperty int vertex2\n"
                              "end_header\n0 0 0\n1 0 0\n1 1 0\n0 1\n";
    EXPECT_TRUE(ParsePly(plain, "p.ply", "p").creases.empty());
    const std::string bad = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                            "property float z\nelement edge 1\nproperty int vertex1\nproperty int vertex2\n"
                            "property float crease\nend_header\n0 0 0\n1 0 0\n1 1 0\n0 7 1\n";
    try {
        ParsePly(bad, "b.ply", "b");
        ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("edge 0 uses vertex 7 of 3"), std::string::npos) << e.what();
    }
}

TEST_F(FormatsTest, StlReadsSolidsAsSubmeshesAndBinaryAsOne) {
    const PolygonModel ascii = ParseStl(
        "solid one\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
        "endsolid one\nsolid two\nfacet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
        "endloop\nendfacet\nendsolid two\n",
        "t.stl", "t");
    EXPECT_EQ(ascii.names.materials, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ascii.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    ASSERT_EQ(ascii.submeshes.size(), 2u);
    // Positions are shared across solids: the second reuses 1 and 2 from the first and adds only
    // (1, 1, 0) as 3.
    EXPECT_EQ(ascii.submeshes[1].faces, (RaggedArray<int32_t>{{1, 3, 2}}));

    // Builds a binary file of 80 header bytes, a 4-byte count and 50 bytes for the one triangle,
    // 134 in all. As the header starts with "solid", that word alone must not make the reader take
    // the file for text.
    std::string binary(80, ' ');
    binary.replace(0, 5, "solid");  // some writers start binary headers so
    const uint32_t count = 1;
    // The count and the floats are copied in the host's byte order. STL is little-endian, so this
    // test needs a little-endian machine.
    binary.append(reinterpret_cast<const char*>(&count), 4);
    // The first three floats are the facet normal, the other nine the corners; two more bytes
    // close the record.
    const float triangle[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    binary.append(reinterpret_cast<const char*>(triangle), sizeof triangle);
    binary.append(2, '\0');
    const PolygonModel read = ParseStl(binary, "b.stl", "b");
    EXPECT_EQ(read.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(read.submeshes.size(), 1u);
}

TEST_F(FormatsTest, OtherFormatsKeepTheirPolygonsAndWeldLikeObj) {
    // An AC3D square and a triangle whose first corner is a second copy of the square's first.
    const std::string path = Write("square.ac",
                                   "AC3Db\nMATERIAL \"red\" rgb 1 0 0  amb 0.2 0.2 0.2  emis 0 0 0  spec 0.5 0.5 0.5  "
                                   "shi 10  trans 0\nOBJECT world\nkids 1\nOBJECT poly\nname \"square\"\n"
                                   "numvert 5\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 0\nnumsurf 2\n"
                                   "SURF 0x10\nmat 0\nrefs 4\n0 0 0\n1 1 0\n2 1 1\n3 0 1\n"
                                   "SURF 0x10\nmat 0\nrefs 3\n4 0 0\n3 0 1\n1 1 0\nkids 0\n");
    const NamedMesh read = ReadMeshFile(path, false);
    EXPECT_EQ(read.mesh.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    ASSERT_EQ(read.mesh.submeshes.size(), 1u);
    // Vertex 4 repeats the first corner, so the triangle 4 3 1 becomes 0 3 1, and the square stays
    // one polygon with four corners.
    EXPECT_EQ(read.mesh.submeshes[0].faces, (RaggedArray<int32_t>{{0, 1, 2, 3}, {0, 3, 1}}));
    EXPECT_EQ(read.names.materials, (std::vector<std::string>{"red"}));
    const std::string folder = (dir / "model.fbx").string();
    // A directory with a model's extension exists under that path but cannot be read as a file,
    // and this too must end in a FileError.
    std::filesystem::create_directory(folder);
    EXPECT_THROW(ReadMeshFile(folder, false), FileError);
}

std::map<std::array<float, 3>, Vec4> ColorByPosition(const MeshX& mesh) {
    const std::vector<Vec4> colors = ColorPerPosition(mesh);
    std::map<std::array<float, 3>, Vec4> out;
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        out[{mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z}] = colors[i];
    return out;
}

// Vertex colours come in from OBJ, and go out and back through every format that has them, before and
// after a step: exactly where the format keeps floats, to the byte where it keeps bytes (PLY).
TEST_F(FormatsTest, VertexColoursRoundTripThroughEveryFormatThatHasThem) {
    const NamedMesh square = ToNamedMesh(ParseObj("v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 1 1 0 0 0 1\nv 0 1 0 0.2 0.4 0.6\n"
                                                  "f 1 2 3 4\n", "c.obj", "c"), false);
    ASSERT_EQ(square.mesh.colors, (std::vector<Vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}}));
    MeshX stepped = square.mesh;
    const NamedMesh smooth{CatmullClark::Subdivide(stepped, CatmullClark::Options{}), {}, {}, {}, {}};
    ASSERT_TRUE(VertexContentMethods::HasColor(smooth.mesh.content));
    std::ostringstream unused;
    for (const char* name : {"c.obj", "c.ply", "c.off", "c.gltf", "c.glb"}) {
        for (const NamedMesh* mesh : {&square, &smooth}) {
            SCOPED_TRACE(std::string(name) + (mesh == &smooth ? " after a step" : ""));
            const std::string path = (dir / name).string();
            WriteMeshFile(*mesh, path, unused);
            const NamedMesh back = ReadMeshFile(path, false);
            // Positions may come back in another order: colours are compared by position.
            const std::map<std::array<float, 3>, Vec4> want = ColorByPosition(mesh->mesh), got = ColorByPosition(back.mesh);
            ASSERT_EQ(got.size(), want.size());
            const float tolerance = std::string(name) == "c.ply" ? 0.51f / 255 : 0;
            for (const auto& [position, color] : want) {
                ASSERT_TRUE(got.contains(position));
                const Vec4 c = got.at(position);
                EXPECT_NEAR(c.x, color.x, tolerance);
                EXPECT_NEAR(c.y, color.y, tolerance);
                EXPECT_NEAR(c.z, color.z, tolerance);
                EXPECT_NEAR(c.w, color.w, tolerance);
            }
        }
    }
}

// Colours as each format writes them by hand: PLY bytes, glTF's opaque RGB, OFF bytes and floats.
TEST_F(FormatsTest, VertexColoursAreReadInEachFormsScale) {
    const std::string ply = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                            "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
                            "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                            "0 0 0 255 0 0\n1 0 0 0 255 0\n0 1 0 0 0 51\n3 0 1 2\n";
    const std::string off = "COFF\n3 1 0\n0 0 0 255 0 0\n1 0 0 0 1.0 0 1\n0 1 0 0 0 51 255\n3 0 1 2\n";
    for (const PolygonModel& model : {ParsePly(ply, "c.ply", "c"), ParseOff(off, "c.off", "c")})
        EXPECT_EQ(model.colors, (std::vector<Vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.2f, 1}}));
}

// Every header variant of OFF: the square's positions come out the same; normals and texture
// coordinates are read where the header names them, colours skipped.
TEST_F(FormatsTest, OffReadsEveryHeaderVariant) {
    struct Case {
        const char* text;
        bool normals;
        bool uvs;
    };
    const Case cases[] = {
        {"OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n", false, false},
        {"OFF 4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3 255 0 0\n", false, false},
        {"COFF\n4 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n1 1 0 0 0 255 255\n0 1 0 1 1 1 1\n4 0 1 2 3\n", false, false},
        {"COFF\n4 1 0\n0 0 0 1 0 0\n1 0 0 0 1 0\n1 1 0 0 0 1\n0 1 0 .5 .5 .5\n4 0 1 2 3\n", false, false},
        {"NOFF\n4 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n1 1 0 0 0 1\n0 1 0 0 0 1\n4 0 1 2 3\n", true, false},
        {"NCOFF\n4 1 0\n0 0 0 0 0 1 1 0 0 1\n1 0 0 0 0 1 1 0 0 1\n1 1 0 0 0 1 1 0 0 1\n0 1 0 0 0 1 1 0 0 1\n"
         "4 0 1 2 3\n", true, false},
        {"STOFF\n4 1 0\n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n4 0 1 2 3\n", false, true},
        {"STCNOFF\n4 1 0\n0 0 0 0 0 1 9 9 9 0 0\n1 0 0 0 0 1 9 9 9 1 0\n1 1 0 0 0 1 9 9 9 1 1\n"
         "0 1 0 0 0 1 9 9 9 0 1\n4 0 1 2 3\n", true, true},
        {"4OFF\n4 1 0\n0 0 0 2\n2 0 0 2\n2 2 0 2\n0 2 0 2\n4 0 1 2 3\n", false, false},
        {"nOFF\n3\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n", false, false},
        {"C4nOFF\n3 4 1 0\n0 0 0 1 5 5 5\n1 0 0 1 5 5 5\n1 1 0 1 5 5 5\n0 1 0 1 5 5 5\n4 0 1 2 3\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PolygonModel model = ParseOff(c.text, "v.off", "v");
        EXPECT_EQ(model.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
        ASSERT_EQ(model.submeshes.size(), 1u);
        EXPECT_EQ(model.submeshes[0].faces, (RaggedArray<int32_t>{{0, 1, 2, 3}}));
        EXPECT_EQ(model.normals, c.normals ? std::vector<Vec3>(4, Vec3{0, 0, 1}) : std::vector<Vec3>{});
        EXPECT_EQ(model.uvs, c.uvs ? (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}) : std::vector<Vec2>{});
    }
}

// Each reader refuses what is not a regular file by name, before reading anything (a FIFO with no
// writer would hang it, a device would never end).
TEST_F(FormatsTest, ReadersRefuseFifosAndDevices) {
    for (const char* name : {"pipe.obj", "pipe.gltf", "pipe.glb", "pipe.ply", "pipe.off", "pipe.stl", "pipe.dae"}) {
        SCOPED_TRACE(name);
        const std::string fifo = (dir / name).string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        try {
            ReadMeshFile(fifo, false);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), fifo + ": is a FIFO, not a mesh file");
        }
        const std::string device = (dir / ("zero-" + std::string(name))).string();
        std::filesystem::create_symlink("/dev/zero", device);
        try {
            ReadMeshFile(device, false);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), device + ": is a device, not a mesh file");
        }
    }
}

TEST_F(FormatsTest, BadFilesNameTheFault) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"a.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n", "a.off:5: the file ends after 2 of 3 vertices"},
        {"b.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", "b.off:6: vertex index 3 is out of range (at most 2)"},
        {"c.off", "OFF\n3 1 0\n0 0 0\n1 0 inf\n0 1 0\n3 0 1 2\n", "c.off:4: coordinate is not finite"},
        {"d.off", "OFF\n999999999 1 0\n", "d.off:2: vertex count 999999999 is out of range"},
        {"e.off", "", "e.off: not an OFF file (empty)"},
        {"f.off", "CCOFF\n", "f.off:1: unknown OFF variant 'CCOFF'"},
        {"g.ply", "ply\nformat ascii 1.0\nelement vertex 2000000000\nproperty float x\nend_header\n",
         "g.ply:3: element vertex claims 2000000000 records"},
        {"h.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n3 0 0 1\n",
         "h.ply:11: face 0 uses vertex 1 of 1"},
        {"i.ply", "solid x\n", "i.ply: not a PLY file"},
        {"j.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n", "j.stl: the file ends inside a solid"},
        {"k.stl", std::string(84, '\1'), "k.stl: binary STL of 16843009 triangles should be"},
        {"m.off", "COFF\n1 0 0\n0 0 0 1 0\n", "m.off:3: a vertex colour needs three or four numbers"},
        {"n.off", "OFF\n1 0 0\n0 0 0 1\n", "n.off:3: extra numbers after a vertex"},
        {"o.off", "nOFF\n2\n1 0 0\n0 0\n", "o.off:2: vertices of dimension 2 are not 3D"},
        {"p.off", "4OFF\n1 0 0\n0 0 0 0\n", "p.off:3: a vertex lies at infinity (w is 0)"},
        {"q.off", "OFF BINARY\n", "q.off:1: binary OFF is not supported; save it as text"},
        {"l.stl", "nothing", "l.stl: not an STL file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        try {
            ReadMeshFile(path, false);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            const std::string expected = (dir / c.message).string();
            const std::string what = e.what();
            EXPECT_EQ(what.substr(0, expected.size()), expected) << what;
        }
    }
}

}  // namespace
}  // namespace meshx
