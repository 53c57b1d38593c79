#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "mesh/io/FileError.h"
#include "mesh/io/ObjReader.h"
#include "mesh/io/MeshFile.h"
#include "mesh/io/ObjWriter.h"
#include "meshx/CatmullClark.h"

namespace meshx {
namespace {

using Faces = std::vector<std::vector<int32_t>>;

// Copies the faces into nested vectors, submesh then face then corner, so that == compares them
// and a failure can print them.
std::vector<Faces> FacesOf(const MeshX& mesh) {
    std::vector<Faces> out;
    for (const Submesh& s : mesh.submeshes) {
        Faces faces;
        for (int32_t f = 0; f < s.faces.Count(); ++f) faces.emplace_back(s.faces[f].begin(), s.faces[f].end());
        out.push_back(faces);
    }
    return out;
}

MeshX Import(const std::string& text) { return ToMeshX(ParseObj(text, "t.obj", "t")); }

// The expected values describe the welded mesh: posIndices has one entry per vertex, and the
// corners in submeshes are vertex numbers, not position numbers.
struct ImportCase {
    const char* what;
    const char* text;
    std::vector<Vec3> positions;
    std::vector<int32_t> posIndices;
    VertexContent content;
    std::vector<Faces> submeshes;
};

const ImportCase kImports[] = {
    {"plain quad", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3}, VertexContent::pos, {{{0, 1, 2, 3}}}},
    {"one vertex per distinct triple, in order of first appearance",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nf 3/1 1/1 2/2\nf 1/2 2/2 3/1\n",
     {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 1, 2, 1}, VertexContent::pos | VertexContent::uv0,
     {{{0, 1, 2}, {3, 2, 0}}}},
    {"equal coordinates weld, -0 equals +0, first use in vertex order",
     "v 0 0 0\nv -0 0 0\nv 1 0 0\nv 0 1 0\nf 1 3 4\nf 2 4 3\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0}, VertexContent::pos, {{{0, 1, 2}, {3, 2, 1}}}},
    {"negative indices count back from the last element read so far",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 1 1 0\nf -3 -1 -2\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3}, VertexContent::pos, {{{0, 1, 2}, {1, 3, 2}}}},
    {"a corner without vn keeps normals out, but still tells vertices apart",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1 3 2\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 1}, VertexContent::pos,
     {{{0, 1, 2}, {3, 4, 5}}}},
    {"normals when every corner has one", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, VertexContent::pos | VertexContent::normal, {{{0, 1, 2}}}},
    {"usemtl before the first face sets the material; A, B, A gives three submeshes",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\nusemtl B\nf 1 2 3\nusemtl A\nf 1 2 3\nusemtl A\nf 1 2 3\n"
     "usemtl C\nusemtl A\nf 1 2 3\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, VertexContent::pos,
     {{{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}}},
    {"faces before any usemtl are submesh 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl A\nf 3 2 1\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, VertexContent::pos, {{{0, 1, 2}}, {{2, 1, 0}}}},
    {"faces keep their sizes; other statements and comments are ignored",
     "# a comment\nmtllib x.mtl\no thing\ng group\ns 1\nv 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\n"
     "f 1 2 3 4 5 # trailing\r\nl 1 2\nvp 0.5\nf 1 3 5\n",
     {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4}, VertexContent::pos,
     {{{0, 1, 2, 3, 4}, {0, 2, 4}}}},
    {"a backslash at the end of a line continues the statement on the next",
     "v 0 0 \\\n0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 \\\r\n 3 \\\n4\n",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3}, VertexContent::pos, {{{0, 1, 2, 3}}}},
};

TEST(ObjImport, FollowsTheImportRule) {
    for (const ImportCase& c : kImports) {
        SCOPED_TRACE(c.what);
        MeshX mesh = Import(c.text);
        EXPECT_EQ(mesh.positions, c.positions);
        EXPECT_EQ(*mesh.posIndices, c.posIndices);
        EXPECT_EQ(mesh.content, c.content);
        EXPECT_FALSE(mesh.normalPerPosition);
        EXPECT_EQ(FacesOf(mesh), c.submeshes);
        EXPECT_EQ(mesh.name, "t");
    }
}

TEST(ObjImport, KeepsAttributesOfEachTriple) {
    MeshX mesh = Import("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.5\nvt 1\nvn 0 0 1\nvn 0 0 -1\n"
                        "f 1/1/1 2/2/1 3/1/2\nf 1/2/1 3/1/2 2/2/1\n");
    EXPECT_EQ(mesh.content, VertexContent::pos | VertexContent::normal | VertexContent::uv0);
    // The second vt line has one number, and its other coordinate reads as 0. Position 1 appears
    // as 1/1/1 and 1/2/1, so it makes vertices 0 and 3; the other two triples of the second face
    // are reused.
    EXPECT_EQ(mesh.uvs0, (std::vector<Vec2>{{0.25f, 0.5f}, {1, 0}, {0.25f, 0.5f}, {1, 0}}));
    EXPECT_EQ(mesh.normals, (std::vector<Vec3>{{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}}));
    EXPECT_EQ(FacesOf(mesh), (std::vector<Faces>{{{0, 1, 2}, {3, 2, 1}}}));
}

TEST(ObjImport, ViaTrianglesFansFacesAndMergesPairsBack) {
    const std::string quads = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\nf 1 2 3 4\nf 2 5 6 3\n";
    MeshX viaTriangles = ToMeshXViaTriangles(ParseObj(quads, "t.obj", "t"));
    // Each quad is cut into a fan, such as 0 1 2 and 0 2 3, and the halves must merge back with
    // the same first corner.
    EXPECT_EQ(FacesOf(viaTriangles), FacesOf(Import(quads)));
    EXPECT_EQ(viaTriangles.positions, Import(quads).positions);

    // Three triangles from one pentagon cannot pair up, so the submesh stays triangles.
    MeshX pentagon = ToMeshXViaTriangles(ParseObj("v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\nf 1 2 3 4 5\n",
                                                     "t.obj", "t"));
    EXPECT_EQ(FacesOf(pentagon), (std::vector<Faces>{{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}}));
}

struct ErrorCase {
    const char* text;
    const char* message;
};

const ErrorCase kErrors[] = {
    {"v 1 2\n", "t.obj:1: v needs three coordinates"},
    {"v 0 0 0\nv 1 2 x\n", "t.obj:2: bad number 'x'"},
    {"vt\n", "t.obj:1: vt needs a coordinate"},
    {"v 0 0 0\n\nf 1 1\n", "t.obj:3: a face needs at least three vertices"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "t.obj:4: position index 4 is out of range (3 read so far)"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "t.obj:4: position index 0 is out of range (3 read so far)"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "t.obj:4: position index -4 is out of range (3 read so far)"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n",
     "t.obj:4: texture coordinate index 1 is out of range (0 read so far)"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//x 2//1 3//1\n", "t.obj:5: bad normal index 'x'"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1/1 2/1/1 3/1/1\n", "t.obj:6: bad face corner '1/1/1/1'"},
    {"# faces may come before later vertices, not before their own\nf 1 2 3\nv 0 0 0\n",
     "t.obj:2: position index 1 is out of range (0 read so far)"},
    {"v 0 0 0\nv 1e999 0 0\n", "t.obj:2: coordinate is not finite"},
    {"v 0 0 0\nv 0 -inf 0\n", "t.obj:2: coordinate is not finite"},
    {"v 0 0 0\nv 0 0 nan\n", "t.obj:2: coordinate is not finite"},
    {"v 0 0 0\nvt nan 0\n", "t.obj:2: coordinate is not finite"},
    {"v 0 0 0\nvn 0 1e40 0\n", "t.obj:2: coordinate is not finite"},
    {"v 0 0 0\n\x7f" "ELF\x02\x01", "t.obj:2: binary data where text was expected"},
    {"v 0 0 \\\n", "t.obj:2: v needs three coordinates"},
};

TEST(ObjImport, BadFilesNameFileAndLine) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.text);
        try {
            ParseObj(c.text, "t.obj", "t");
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.file(), "t.obj");
        }
    }
}

// A message quotes at most 80 bytes of the file, however long the token.
TEST(ObjImport, MessagesQuoteAShortPieceOfTheFile) {
    const std::string token(100000, '7');
    try {
        ParseObj("v 0 0 x" + token + "\n", "t.obj", "t");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "t.obj:1: bad number 'x" + token.substr(0, 79) + "...'");
    }
}

// A face of a million corners reads as one face with every corner in order.
TEST(ObjImport, AMillionCornerFaceReadsWhole) {
    constexpr int kCorners = 1000000;
    std::string text;
    for (int i = 0; i < kCorners; ++i) text += "v " + std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
    text += "f";
    for (int i = 1; i <= kCorners; ++i) text += " " + std::to_string(i);
    text += "\n";
    const MeshX mesh = Import(text);
    ASSERT_EQ(mesh.submeshes.size(), 1u);
    ASSERT_EQ(mesh.submeshes[0].faces.Count(), 1);
    const std::span<const int32_t> face = mesh.submeshes[0].faces[0];
    ASSERT_EQ(face.size(), size_t{kCorners});
    for (int i = 0; i < kCorners; ++i) ASSERT_EQ(face[static_cast<size_t>(i)], i);
    EXPECT_EQ(mesh.positions.back(), (Vec3{static_cast<float>(kCorners - 1), static_cast<float>((kCorners - 1) % 7), 0}));
}

TEST(ObjImport, LargeFiniteCoordinatesAreKept) {
    // Their sum overflows; each is a float.
    const PolygonModel m =
        ParseObj("v 3e38 3e38 3e38\nv 0 0 0\nv 1 0 0\nvt 3e38 3e38\nvn 3e38 3e38 3e38\nf 1/1/1 2/1/1 3/1/1\n", "t.obj", "t");
    ASSERT_EQ(m.positions.size(), 3u);
    EXPECT_EQ(m.positions[0], (Vec3{3e38f, 3e38f, 3e38f}));
}

// Gives each test its own directory, named by process id and test name, so that tests running at
// once in separate processes do not share files. TearDown also runs after a failed assertion.
class ObjFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("meshx-obj-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(ObjFileTest, NamesTheMeshAfterTheFile) {
    PolygonModel model = ReadObjFile(Write("Rounded.Box.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    EXPECT_EQ(model.name, "Rounded.Box");
}

TEST_F(ObjFileTest, MissingFileIsAnError) {
    const std::string path = (dir / "none.obj").string();
    try {
        ReadObjFile(path);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": cannot open the file");
    }
}

// An OBJ output gets its material library beside it: the input's, copied, or one made from the
// materials read; standard output gets none.
TEST_F(ObjFileTest, TheMaterialLibraryIsWrittenBesideTheOutput) {
    const std::string library = "newmtl wood\nKd 0.5 0.25 0.125\nd 0.5\nmap_Kd -s 2 2 2 maps/wood.png\n";
    Write("parts.mtl", library);
    std::filesystem::create_directories(dir / "maps");
    Write("maps/wood.png", "grain");
    const std::string input = Write("box.obj", "mtllib parts.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl wood\nf 1 2 3\n");
    std::filesystem::create_directories(dir / "out");
    auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ostringstream unused;
    WriteObjFile(ReadMeshFile(input, false), (dir / "out" / "smooth.obj").string(), unused);
    EXPECT_EQ(contents(dir / "out" / "parts.mtl"), library);
    EXPECT_EQ(contents(dir / "out" / "maps" / "wood.png"), "grain");
    EXPECT_EQ(contents(dir / "out" / "smooth.obj").substr(0, 17), "mtllib parts.mtl\n");
    // The library's look goes into glTF.
    const NamedMesh read = ReadMeshFile(input, false);
    ASSERT_EQ(read.looks.size(), 1u);
    EXPECT_EQ(read.looks[0].baseColor, (Vec4{0.5f, 0.25f, 0.125f, 0.5f}));
    EXPECT_EQ(read.looks[0].imageFile, (dir / "maps" / "wood.png").string());
    WriteMeshFile(read, (dir / "out" / "wood.glb").string(), unused);
    const NamedMesh glb = ReadMeshFile((dir / "out" / "wood.glb").string(), false);
    ASSERT_EQ(glb.looks.size(), 1u);
    EXPECT_EQ(glb.looks[0].imageBytes, "grain");
    EXPECT_EQ(glb.looks[0].baseColor, (Vec4{0.5f, 0.25f, 0.125f, 0.5f}));
    // Written beside its own input, the library is left as it is.
    WriteObjFile(ReadMeshFile(input, false), (dir / "again.obj").string(), unused);
    EXPECT_EQ(contents(dir / "parts.mtl"), library);

    // Materials without a library (as glTF and most other formats give them), and a library named but missing.
    NamedMesh named = ReadMeshFile(input, false);
    named.names.materialLibrary.clear();
    named.mesh.submeshes.push_back(named.mesh.submeshes[0]);
    named.names.materials.push_back("");
    for (const std::string& from : {std::string(), std::string("gone.mtl")}) {
        SCOPED_TRACE(from);
        named.names.materialLibrary = from;
        const std::filesystem::path made = dir / "out" / (from.empty() ? "made.mtl" : from);
        WriteObjFile(named, (dir / "out" / "made.obj").string(), unused);
        EXPECT_EQ(contents(made), "# materials of made.obj\n\nnewmtl wood\nKd 0.5 0.25 0.125\nd 0.5\nmap_Kd wood.png\n"
                                  "\nnewmtl submesh1\nKd 0.8 0.8 0.8\n");
        EXPECT_EQ(ReadMeshFile((dir / "out" / "made.obj").string(), false).names.materials,
                  (std::vector<std::string>{"wood", "submesh1"}));
    }
    // A library named outside the input's folder is neither read nor copied: one is made instead.
    Write("outside.mtl", "newmtl wood\nKd 0 0 1\n");
    std::filesystem::create_directories(dir / "in");
    const std::string escaping = (dir / "in" / "box.obj").string();
    std::ofstream(escaping) << "mtllib ../outside.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl wood\nf 1 2 3\n";
    const NamedMesh escaped = ReadMeshFile(escaping, false);
    EXPECT_TRUE(escaped.looks.empty());
    WriteObjFile(escaped, (dir / "out" / "escaped.obj").string(), unused);
    EXPECT_EQ(contents(dir / "out" / "outside.mtl"), "# materials of escaped.obj\n\nnewmtl wood\nKd 0.8 0.8 0.8\n");
    const std::string before = contents(dir / "out" / "made.mtl");
    std::ostringstream standardOutput;
    WriteObjFile(named, "-", standardOutput);
    EXPECT_EQ(standardOutput.str().substr(0, 16), "mtllib gone.mtl\n");
    EXPECT_EQ(contents(dir / "out" / "made.mtl"), before);
}

// A seamed, hard-edged cube in two materials: every attribute the format carries is exercised.
const char* const kCube =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.1 0.3\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "usemtl a\nf 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/5/2\n"
    "usemtl b\nf 1/1/3 2/2/3 6/3/3 5/4/3\nf 4/1/4 8/2/4 7/3/4 3/4/4\n"
    "usemtl a\nf 1/1/5 5/2/5 8/3/5 4/4/5\nf 2/1/6 3/2/6 7/3/6 6/4/6\n";

// Names are left out, and == on floats takes -0 as equal to +0, so the export test looks at that
// sign separately.
void ExpectSameMesh(const MeshX& a, const MeshX& b) {
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.posIndices, b.posIndices);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.uvs0, b.uvs0);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(FacesOf(a), FacesOf(b));
}

TEST(ObjExport, ReadingTheExportBackGivesTheSameMesh) {
    MeshX cube = Import(kCube);
    // The materials run a, b, a, and coming back to a opens a third submesh. The export must mark
    // both switches, or faces would run together on import.
    ASSERT_EQ(cube.submeshes.size(), 3u);
    ExpectSameMesh(Import(FormatObj(cube)), cube);

    // Floats go out in their shortest exact form, so odd values survive bit for bit.
    MeshX odd = Import("v 0.1 -0 1e-30\nv 3.4028235e38 1 2\nv 0.333333343 7 -8\nf 1 2 3\n");
    MeshX back = Import(FormatObj(odd));
    ExpectSameMesh(back, odd);
    EXPECT_TRUE(std::signbit(back.positions[0].y));
}

TEST(ObjImport, NumbersBelowFloatRangeRoundAsLiteralsDo) {
    MeshX mesh = Import("v 1 -1 1e-999\nv +2.5 0 0\nv 0 1 0\nf 1 2 3\n");
    // 1e-999 is too small for a float and becomes 0, whereas the too large 1e999 is an error.
    EXPECT_EQ(mesh.positions[0].z, 0.0f);
    EXPECT_EQ(mesh.positions[1].x, 2.5f);
}

TEST(ObjExport, SubdividedMeshComesBackWithTheSameCorners) {
    MeshX cube = Import(kCube);
    MeshX smooth = CatmullClark::Subdivide(cube, 1);
    MeshX back = Import(FormatObj(smooth));
    ASSERT_EQ(back.submeshes.size(), smooth.submeshes.size());
    for (size_t s = 0; s < smooth.submeshes.size(); ++s) {
        const RaggedArray<int32_t>& a = smooth.submeshes[s].faces;
        const RaggedArray<int32_t>& b = back.submeshes[s].faces;
        ASSERT_EQ(a.Count(), b.Count());
        // Import numbers vertices by first appearance, which may differ from the numbering in
        // smooth, so the loop compares what each corner refers to. Normals are per position in
        // smooth but per vertex after import, hence the different indexing.
        for (int32_t f = 0; f < a.Count(); ++f)
            for (int32_t i = 0; i < a.Length(f); ++i) {
                const int32_t va = a[f][i], vb = b[f][i];
                EXPECT_EQ(smooth.positions[(*smooth.posIndices)[va]], back.positions[(*back.posIndices)[vb]]);
                EXPECT_EQ(smooth.uvs0[va], back.uvs0[vb]);
                EXPECT_EQ(smooth.normals[(*smooth.posIndices)[va]], back.normals[vb]);
            }
    }
    // Equal counts show that the round trip neither split nor merged vertices, which the corner
    // checks alone would not notice.
    EXPECT_EQ(back.vertexCount(), smooth.vertexCount());
    EXPECT_EQ(back.positions.size(), smooth.positions.size());
}

}  // namespace
}  // namespace meshx
