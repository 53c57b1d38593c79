#include <gtest/gtest.h>

#include <cmath>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "apps/BuildVersion.h"
#include "apps/meshx/MeshTool.h"
#include "mesh/io/MeshFile.h"
#include "tests/support/Sanitizers.h"

namespace {

// A unit square as a single quad. All four edges are boundary edges, so the boundary mode alone
// decides where the corners go. OBJ counts points from 1, while the dump counts from 0.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";

const char* const kSquareDump =
    "Positions:\n"
    "    0: (0.0000, 0.0000, 0.0000)\n"
    "    1: (1.0000, 0.0000, 0.0000)\n"
    "    2: (1.0000, 1.0000, 0.0000)\n"
    "    3: (0.0000, 1.0000, 0.0000)\n"
    "Vertices:\n"
    "    0: pos 0\n"
    "    1: pos 1\n"
    "    2: pos 2\n"
    "    3: pos 3\n"
    "Faces:\n"
    " Submesh: 0\n"
    "    0: 0 1 2 3\n";

// One step: vertex points, then the face point, then the four edge points.
std::string SquareStepDump(const char* corners) {
    // Only the corners vary with the boundary mode. The face point is the centre and the edge
    // points are the midpoints in each case. Child face k keeps old corner k in slot k, as in "5 1
    // 6 4" for corner 1, so the winding stays that of the square.
    return std::string("Positions:\n") + corners +
           "    4: (0.5000, 0.5000, 0.0000)\n"
           "    5: (0.5000, 0.0000, 0.0000)\n"
           "    6: (1.0000, 0.5000, 0.0000)\n"
           "    7: (0.5000, 1.0000, 0.0000)\n"
           "    8: (0.0000, 0.5000, 0.0000)\n"
           "Vertices:\n"
           "    0: pos 0\n    1: pos 1\n    2: pos 2\n    3: pos 3\n    4: pos 4\n"
           "    5: pos 5\n    6: pos 6\n    7: pos 7\n    8: pos 8\n"
           "Faces:\n"
           " Submesh: 0\n"
           "    0: 0 5 4 8\n"
           "    1: 5 1 6 4\n"
           "    2: 4 6 2 7\n"
           "    3: 8 4 7 3\n";
}

// Each value is the mean of the corner and the two edge points beside it. For corner 0, x is (0 +
// 0.5 + 0) / 3 = 0.1667, and y is the same.
const char* const kMovedCorners =
    "    0: (0.1667, 0.1667, 0.0000)\n"
    "    1: (0.8333, 0.1667, 0.0000)\n"
    "    2: (0.8333, 0.8333, 0.0000)\n"
    "    3: (0.1667, 0.8333, 0.0000)\n";
// The input corners unchanged. Both fix-corners and fix-boundaries give this, since each point of
// the square is a corner, so this mesh cannot tell the two modes apart.
const char* const kFixedCorners =
    "    0: (0.0000, 0.0000, 0.0000)\n"
    "    1: (1.0000, 0.0000, 0.0000)\n"
    "    2: (1.0000, 1.0000, 0.0000)\n"
    "    3: (0.0000, 1.0000, 0.0000)\n";

// Fixture that owns the temporary folder, the path of the square's file and the two streams that
// the tool writes to.
class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test name
        // separates tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("meshx-tool-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The folder must exist before this call, as Write does not create it.
        square = Write("square.obj", kSquare);
    }
    // This removes symbolic links themselves and does not follow them, so the links to /dev/full
    // made by some tests leave the device alone.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The text is written by length and in binary mode, so zero bytes and line ends reach the
        // file unchanged. The temporary stream closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs one command in this process and returns its exit code. Clearing both streams first
    // means that they hold the output of the latest command only. The empty last argument leaves
    // progress lines off.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return meshtool::RunMeshTool(args, out, err, {});
    }

    std::filesystem::path dir;
    std::string square;
    std::ostringstream out, err;
};

TEST_F(ToolTest, TraceDumpsTheMeshAsRead) {
    EXPECT_EQ(Run({"trace", square}), 0);
    EXPECT_EQ(out.str(), kSquareDump);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ToolTest, TraceDumpsAfterSteps) {
    struct Case {
        std::vector<std::string> options;
        const char* corners;
    };
    // There are just two possible results. The first two rows show that normal is the default
    // mode, the third that option order does not matter, and the last two that the route through
    // triangles and the thread count leave the dump unchanged.
    const Case cases[] = {{{"-n", "1"}, kMovedCorners},
                          {{"-n", "1", "--boundary", "normal"}, kMovedCorners},
                          {{"--boundary", "fix-corners", "-n", "1"}, kFixedCorners},
                          {{"-n", "1", "--boundary", "fix-boundaries"}, kFixedCorners},
                          {{"-n", "1", "--via-triangles"}, kMovedCorners},
                          {{"-n", "1", "--threads", "4"}, kMovedCorners}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"trace", square};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(Run(args), 0);
        EXPECT_EQ(out.str(), SquareStepDump(c.corners));
    }
}

TEST_F(ToolTest, SubdivideWritesTheResultAndStats) {
    const std::string result = (dir / "smooth.obj").string();
    // Each step splits a quad into four, so two steps take 1 face to 4 and then 16. These form a 4
    // by 4 grid with 5 * 5 = 25 points, the counts checked in the file below.
    EXPECT_EQ(Run({"subdivide", square, "-o", result, "-n", "2", "--stats"}), 0) << err.str();
    EXPECT_NE(out.str().find("faces in: 1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("step 2: "), std::string::npos);
    EXPECT_NE(out.str().find("faces out: 16\n"), std::string::npos);
    EXPECT_NE(out.str().find("output faces per second: "), std::string::npos);
    meshx::MeshX back = meshx::ReadMeshFile(result, false).mesh;
    ASSERT_EQ(back.submeshes.size(), 1u);
    EXPECT_EQ(back.submeshes[0].faces.Count(), 16);
    EXPECT_EQ(back.positions.size(), 25u);

    // Without --stats a run that writes to a file must print nothing on standard output. This one
    // also leaves out -n and overwrites the earlier result.
    EXPECT_EQ(Run({"subdivide", square, "-o", result}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ToolTest, FinsAndRepeatedCornersSubdivide) {
    // Three triangles welded along one edge, each with its own copies of the edge's points; then a
    // triangle with two corners at one spot.
    const std::string fin = Write("fin.obj",
                                  "v 0 0 0\nv 1 0 0\nv 0.5 1 0\nv 1 0 0\nv 0 0 0\nv 0.5 -1 0\n"
                                  "v 1 0 0\nv 0 0 0\nv 0.5 0 1\nv 0 0 0\n"
                                  "f 1 2 3\nf 4 5 6\nf 7 8 9\n");
    const std::string result = (dir / "fin-smooth.obj").string();
    EXPECT_EQ(Run({"subdivide", fin, "-o", result, "-n", "2"}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The first step turns each of the three triangles into 3 quads, and the second splits those 9
    // into 36. No face may be lost at the shared edge.
    EXPECT_EQ(meshx::ReadMeshFile(result, false).mesh.submeshes[0].faces.Count(), 36);

    // Points 2 and 4 lie at the same place, so the second triangle has only two distinct corners
    // left.
    const std::string repeated = Write("repeated.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 0 0\n") +
                                                           "f 1 2 3\nf 2 4 3\n");
    EXPECT_EQ(Run({"subdivide", repeated, "-o", result, "-n", "1"}), 0) << err.str();
    // The dropped face is a warning and not an error: the exit code stays 0, and the remaining
    // triangle gives the 3 faces counted below.
    EXPECT_EQ(err.str(), repeated + ": warning: 1 faces with repeated corners (0 collapsed, 1 dropped)\n");
    EXPECT_EQ(meshx::ReadMeshFile(result, false).mesh.submeshes[0].faces.Count(), 3);

    // A dropped face moves the named runs after it: each keeps its own faces' children.
    const std::string named = Write("named.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 0 0\n") +
                                                     "g a\nf 1 2 3\nf 2 4 3\ng b\nf 3 2 1\n");
    EXPECT_EQ(Run({"subdivide", named, "-o", result, "-n", "1"}), 0) << err.str();
    const std::vector<meshx::FaceGroup> groups = meshx::ReadMeshFile(result, false).names.groups;
    // Run a loses its second face, so b's only face moves from index 2 to 1. Its three children
    // then start at 3, where the old index would have put them at 6.
    EXPECT_EQ(groups, (std::vector<meshx::FaceGroup>{{0, 0, 3, "named/s1", "a"}, {0, 3, 3, "named/s1", "b"}}));
}

TEST_F(ToolTest, GltfGoesThroughTheTriangleMesh) {
    const std::string gltf = (dir / "smooth.gltf").string();
    // The glTF format has no quads, so the four faces are stored as triangles. The commands below
    // read this file, so the test stops here if it was not written.
    ASSERT_EQ(Run({"subdivide", square, "-n", "1", "-o", gltf}), 0) << err.str();
    EXPECT_EQ(Run({"trace", gltf}), 0);
    // The triangles pair up into the four quads again, with the same vertices.
    EXPECT_EQ(out.str(), SquareStepDump(kMovedCorners));
    EXPECT_EQ(Run({"info", gltf}), 0);
    // The file is called smooth, yet the name shown is square/s1, so it comes from inside the file
    // and survives the round trip.
    EXPECT_NE(out.str().find("name: square/s1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("submesh 0: 4 faces (0 triangles, 4 quads, 0 other)"), std::string::npos);
}

TEST_F(ToolTest, InfoDescribesTheMesh) {
    EXPECT_EQ(Run({"info", square}), 0);
    // The Euler characteristic is points minus edges plus faces, here 4 - 4 + 1 = 1, as expected
    // of a flat patch with a single boundary loop.
    EXPECT_EQ(out.str(),
              "name: square\ncontent: pos\npositions: 4\nvertices: 4\nsubmeshes: 1\n"
              "  submesh 0: 1 faces (0 triangles, 1 quads, 0 other)\n"
              "edges: 4 (4 boundary, 0 solid, 0 seam)\n"
              "surface: 4 points, 4 edges, 1 faces, Euler characteristic 1\nboundary loops: 1\n"
              "non-manifold edges: 0\nnon-manifold vertices: 0\ndegenerate faces: 0\n");
}

TEST_F(ToolTest, ExitCodes) {
    const std::string bad = Write("bad.obj", "v 0 0 0\nf 1 2 3\n");
    // Three faces along one edge, each with its own texture coordinates: the neighbour links are not
    // symmetric, and the step still gives every edge its point (found by the fuzzer).
    const std::string threeOnASeam = Write("seam3.obj",
                                           "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nvt 0 0\nvt 1 1\n"
                                           "vt 0.5 0.5\nf 1/1 2/1 3/1\nf 2/2 1/2 4/2\nf 2/3 1/3 5/3\n");
    const std::string missing = (dir / "missing.obj").string();
    const std::string unknownType = Write("mesh.unknownformat", "mesh");
    const std::string empty = Write("empty.obj", "# nothing\n");
    const std::string junk = Write("junk.obj", std::string("\0\1\2\3", 4));
    const std::string notFinite = Write("nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string noPrimitives = Write("none.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": []}]})");
    // The disk is full behind this name.
    const std::string full = (dir / "full.gltf").string();
    std::filesystem::create_symlink("/dev/full", full);
    const std::string folder = (dir / "x.obj").string();
    std::filesystem::create_directory(folder);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string errStart;
    };
    const Case cases[] = {
        {{}, 2, "meshx: no command given\nusage: meshx info FILE [IMPORT]\n"},
        {{"bogus"}, 2, "meshx: unknown command 'bogus'\n"},
        {{"trace"}, 2, "meshx: trace needs an input FILE\n"},
        {{"trace", square, "-n"}, 2, "meshx: -n needs a value\n"},
        {{"trace", square, "-n", "x"}, 2, "meshx: -n needs a whole number of steps, 0 or more, not 'x'\n"},
        {{"trace", square, "-n", "-1"}, 2, "meshx: -n needs a whole number"},
        {{"trace", square, "--boundary", "smooth"}, 2, "meshx: --boundary takes normal, fix-corners or fix-boundaries"},
        {{"trace", square, "--threads", "0"}, 2, "meshx: --threads needs a whole number of threads, 1 or more, not '0'\n"},
        {{"info", square, "--threads", "2"}, 2, "meshx: unknown option '--threads' for info\n"},
        {{"trace", square, "--stats"}, 2, "meshx: unknown option '--stats' for trace\n"},
        {{"info", square, "-n", "1"}, 2, "meshx: unknown option '-n' for info\n"},
        {{"info", square, "--import-memory", "0"}, 2,
         "meshx: --import-memory needs a whole number of megabytes, 1 or more, not '0'\n"},
        {{"info", square, "--import-seconds", "x"}, 2,
         "meshx: --import-seconds needs a whole number of seconds, 1 or more, not 'x'\n"},
        {{"trace", square, "--stl-ascii"}, 2, "meshx: unknown option '--stl-ascii' for trace\n"},
        {{"subdivide", square}, 2, "meshx: subdivide needs -o OUT\n"},
        {{"trace", square, square}, 2, "meshx: more than one input file\n"},
        {{"trace", bad}, 2, bad + ":2: position index 2 is out of range (1 read so far)\n"},
        {{"trace", missing}, 2, missing + ": cannot open the file\n"},
        {{"trace", threeOnASeam, "-n", "1"}, 0, ""},
        {{"trace", threeOnASeam}, 0, ""},
        {{"trace", unknownType}, 2, unknownType + ": unknown file type"},
        {{"subdivide", square, "-o", (dir / "out.abc").string()}, 2, (dir / "out.abc").string() + ": unknown file type"},
        {{"trace", empty}, 2, empty + ": no faces\n"},
        {{"subdivide", empty, "-o", "-"}, 2, empty + ": no faces\n"},
        {{"info", empty}, 0, ""},
        {{"trace", noPrimitives}, 2, noPrimitives + ": no faces\n"},
        {{"subdivide", square, "-o", full}, 2, full + ": cannot write the file\n"},
        {{"trace", folder}, 2, folder + ": is a folder"},
        {{"trace", junk}, 2, junk + ":1: binary data where text was expected\n"},
        {{"trace", notFinite}, 2, notFinite + ":2: coordinate is not finite\n"},
        {{"subdivide", square, "-n", "16", "-o", "-"}, 2, "standard output: refused: 16 steps make 4294967296 faces, about "},
        {{"--version"}, 0, ""},
        {{"--help"}, 0, ""},
        {{"info", square}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), c.code);
        EXPECT_EQ(err.str().substr(0, c.errStart.size()), c.errStart);
        if (c.code != 0) {
            EXPECT_EQ(out.str(), "");
        }
    }
}

TEST_F(ToolTest, HelpVersionAndInfoReport) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("exit codes: 0 done; 2 bad command line"), std::string::npos) << out.str();
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out.str(), "meshx " + std::string(apps::BuildVersionLine()) + "\n");
    EXPECT_EQ(Run({"info", Write("empty.obj", "")}), 0);
    EXPECT_NE(out.str().find("no faces\n"), std::string::npos) << out.str();
    // Three triangles on one edge, and a triangle with a corner twice.
    const std::string fin = Write("fin.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 5 5 5\n"
                                             "f 1 2 3\nf 2 1 4\nf 1 2 5\nf 6 6 1\n");
    EXPECT_EQ(Run({"info", fin}), 0);
    EXPECT_NE(out.str().find("surface: 6 points, 8 edges, 4 faces, Euler characteristic 2\nboundary loops: 1\n"
                             "non-manifold edges: 1\nnon-manifold vertices: 1\ndegenerate faces: 1\n"),
              std::string::npos)
        << out.str();
}

TEST_F(ToolTest, InfoNamesMaterialsAndGroups) {
    // Each usemtl opens a submesh here, while `o` and `g` each start a named run. The file
    // parts.mtl is not written, so info has to report the library's name without needing the file.
    const std::string named = Write("named.obj", "mtllib parts.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\no lid\nusemtl wood\n"
                                                 "f 1 2 3\ng hinge\nusemtl steel\nf 3 2 1\n");
    EXPECT_EQ(Run({"info", named}), 0);
    EXPECT_NE(out.str().find("submesh 0: 1 faces (1 triangles, 0 quads, 0 other), material wood\n"
                             "  submesh 1: 1 faces (1 triangles, 0 quads, 0 other), material steel\n"
                             "material library: parts.mtl\nnamed face runs: 2\n"),
              std::string::npos)
        << out.str();
}

TEST_F(ToolTest, StandardOutputAndSizeLimit) {
    EXPECT_EQ(Run({"subdivide", square, "-n", "1", "-o", "-", "--stats"}), 0) << err.str();
    EXPECT_EQ(out.str().substr(0, 11), "o square/s1") << out.str();
    EXPECT_NE(err.str().find("faces out: 4\n"), std::string::npos) << err.str();
    // 4^13 faces of OBJ are over the limit; forced, the estimate is shown and the run goes ahead (here
    // into an unwritable place, so that it stops after the estimate).
    EXPECT_EQ(Run({"subdivide", square, "-n", "14", "-o", "-"}), 2);
    EXPECT_EQ(err.str(), "standard output: refused: 14 steps make 268435456 faces, about 18.8 GB, over 1 GB; "
                         "add --force to write it anyway\n");
    // Forced, the bound left is memory, judged before the first step.
    EXPECT_EQ(Run({"subdivide", square, "-n", "24", "--force", "-o", "-"}), 2);
    EXPECT_NE(err.str().find("of memory, more than the"), std::string::npos) << err.str();
}

TEST_F(ToolTest, CreaseAngleKeepsAMachinedCubesCorners) {
    const std::string cube = Write("cube.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n"
                                               "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n");
    const std::string sharp = (dir / "sharp.ply").string(), smooth = (dir / "smooth.ply").string();
    ASSERT_EQ(Run({"subdivide", cube, "-n", "2", "--crease-angle", "30", "-o", sharp}), 0) << err.str();
    ASSERT_EQ(Run({"subdivide", cube, "-n", "2", "-o", smooth}), 0) << err.str();
    auto hasOrigin = [](const std::string& path) {
        const meshx::NamedMesh m = meshx::ReadMeshFile(path, false);
        for (const meshx::Vec3& p : m.mesh.positions)
            if (p == meshx::Vec3{0, 0, 0}) return true;
        return false;
    };
    EXPECT_TRUE(hasOrigin(sharp));
    EXPECT_FALSE(hasOrigin(smooth));
    EXPECT_EQ(Run({"subdivide", cube, "--crease-angle", "200", "-o", sharp}), 2);
    EXPECT_NE(err.str().find("--crease-angle needs an angle"), std::string::npos) << err.str();
}

TEST_F(ToolTest, ManyMaterialsAndLongFacesSubdivide) {
    // A pentagon beside a triangle of another material, 65 materials, and a face of 300 corners.
    std::string pentagon = "v 0 0 0\nv 1 0 0\nv 1.5 1 0\nv 0.5 1.5 0\nv -0.5 1 0\nv 0 -1 0\n"
                           "usemtl a\nf 1 2 3 4 5\nusemtl b\nf 1 6 2\n";
    std::string many, ring = "usemtl cap\nf";
    for (int i = 0; i < 65; ++i) {
        const std::string x = std::to_string(i), x1 = std::to_string(i + 1);
        many += "v " + x + " 0 0\nv " + x1 + " 0 0\nv " + x + " 1 0\nusemtl m" + x + "\nf " +
                std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
    }
    std::string circle;
    for (int i = 0; i < 300; ++i) {
        const double a = 2 * 3.14159265358979 * i / 300;
        circle += "v " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0\n";
        ring += " " + std::to_string(i + 1);
    }
    const struct {
        std::string name, text, faces;
    } cases[] = {{"pentagon.obj", pentagon, "faces out: 32\n"},
                 {"many.obj", many, "faces out: 780\n"},
                 {"ring.obj", circle + ring + "\n", "faces out: 1200\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Write(c.name, c.text);
        EXPECT_EQ(Run({"subdivide", in, "-n", "2", "-o", (dir / ("smooth-" + c.name)).string(), "--stats"}), 0)
            << err.str();
        EXPECT_NE(out.str().find(c.faces), std::string::npos) << out.str();
    }
}

// A Collada triangle beside a camera.
const char* const kCameraAndTriangle = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_cameras><camera id="eye"><optics><technique_common><perspective><yfov>45</yfov><znear>0.1</znear>
    <zfar>100</zfar></perspective></technique_common></optics></camera></library_cameras>
  <library_geometries><geometry id="tri"><mesh>
    <source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
      <technique_common><accessor source="#pa" count="3" stride="3"><param name="X" type="float"/>
      <param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s">
    <node id="n"><instance_geometry url="#tri"/></node><node id="c"><instance_camera url="#eye"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";

// What a file holds that a mesh cannot carry is named, one warning line each, and the run goes on.
TEST_F(ToolTest, WhatCannotBeCarriedIsNamed) {
    const std::string gltf = Write("rig.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36,
  "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
 "nodes": [{"mesh": 0}, {"camera": 0}, {"camera": 1}], "skins": [{"joints": [1]}],
 "cameras": [{"type": "perspective", "perspective": {"yfov": 1, "znear": 0.1}},
             {"type": "perspective", "perspective": {"yfov": 1, "znear": 0.1}}],
 "scenes": [{"nodes": [0, 1, 2]}]})");
    const std::string dae = Write("seen.dae", kCameraAndTriangle);
    EXPECT_EQ(Run({"subdivide", gltf, "-n", "1", "-o", (dir / "out.obj").string()}), 0) << err.str();
    EXPECT_EQ(err.str(), gltf + ": warning: 1 skin not carried into the mesh\n" + gltf +
                             ": warning: 2 cameras not carried into the mesh\n");
    EXPECT_EQ(Run({"info", dae}), 0) << err.str();
    EXPECT_EQ(err.str(), dae + ": warning: 1 camera not carried into the mesh\n");
    // The import library's own messages go to the log, and only there.
    const std::string log = (dir / "import.log").string();
    EXPECT_EQ(Run({"info", dae, "--import-log", log}), 0) << err.str();
    EXPECT_EQ(err.str(), dae + ": warning: 1 camera not carried into the mesh\n");
    std::ifstream logged(log);
    const std::string messages((std::istreambuf_iterator<char>(logged)), {});
    EXPECT_NE(messages.find("Collada"), std::string::npos) << messages;
}

// The import library's child within too little memory for a million coordinates: its failure is one
// line naming the file. The built program runs it, as the limit counts what the child adds to the
// memory its parent holds.
TEST_F(ToolTest, TheImportLibraryWithinItsMemoryLimit) {
    if (testing_support::kUnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator ends the process itself when memory runs out";
    std::string coordinates;
    for (int i = 0; i < 1000000; ++i) coordinates += " 0";
    std::string text = kCameraAndTriangle;
    const std::string small = "count=\"9\">0 0 0 1 0 0 0 1 0";
    text.replace(text.find(small), small.size(), "count=\"1000009\">0 0 0 1 0 0 0 1 0" + coordinates);
    const std::string large = Write("large.dae", text);
    EXPECT_EQ(Run({"info", large}), 0) << err.str();
    const std::string command = POURBALL_BINARY_DIR "/apps/meshx/meshx info '" + large + "' --import-memory 1 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string messages;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) messages.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(messages, large + ": the import library ran out of memory (over 1 MB)\n");
}

TEST_F(ToolTest, ProgressLinesOnATerminal) {
    const std::string result = (dir / "smooth.ply").string();
    // This test calls the tool directly to pass its own progress settings, so it must clear the
    // streams that Run would have cleared.
    out.str("");
    err.str("");
    // A threshold of zero shows every phase as it ends.
    ASSERT_EQ(meshtool::RunMeshTool({"subdivide", square, "-n", "2", "-o", result}, out, err,
                                    {true, std::chrono::milliseconds(0)}),
              0);
    // Only the presence of each phase is checked, not the order. The plain literals are wrapped in
    // std::string because the elements of a braced list in a range loop must share one type.
    for (const std::string& phase : {"reading " + square, std::string("topology"), std::string("step 1 of 2"),
                                    std::string("step 2 of 2"), "writing " + result})
        EXPECT_NE(err.str().find("meshx: " + phase), std::string::npos) << phase << "\n" << err.str();
    // The same command without the terminal settings must stay silent on standard error.
    EXPECT_EQ(Run({"subdivide", square, "-n", "2", "-o", result}), 0);
    EXPECT_EQ(err.str(), "");
}

// The built program itself: standard output holds the dump and nothing else, and the exit code is real.
TEST_F(ToolTest, ProgramEndToEnd) {
    const std::string program = POURBALL_BINARY_DIR "/apps/meshx/meshx";
    // Runs the program; `output` gets standard output, or with `messages` standard error instead.
    auto run = [&](const std::string& args, std::string& output, bool messages = false) {
        const std::string redirect = messages ? " 2>&1 >/dev/null" : " 2>/dev/null";
        FILE* pipe = ::popen((program + " " + args + redirect).c_str(), "r");
        output.clear();
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    EXPECT_EQ(run("trace '" + square + "' -n 1", output), 0);
    EXPECT_EQ(output, SquareStepDump(kMovedCorners));
    EXPECT_EQ(run("trace '" + (dir / "none.obj").string() + "'", output), 2);
    EXPECT_EQ(output, "");
    EXPECT_EQ(run("frobnicate", output), 2);
    EXPECT_EQ(run("--version", output), 0);
    EXPECT_EQ(output, "meshx " + std::string(apps::BuildVersionLine()) + "\n");

    // Bad files named by the program itself, each with exit code 2 and one line.
    const std::string deep = Write("deep.gltf", std::string(20000, '[') + std::string(20000, ']'));
    const std::string huge = Write("huge.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 12,
  "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}], "bufferViews": [{"buffer": 0, "byteLength": 12}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2147483648, "type": "VEC3"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})");
    const std::string dot = Write("dot.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "."}]})");
    const std::string empty = Write("empty.obj", "");
    const std::string junk = Write("junk.obj", std::string("\x7f" "ELF\2\1\1\0", 8));
    const std::string folder = (dir / "x.obj").string();
    std::filesystem::create_directory(folder);
    const std::string noPrimitives = Write("none.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": []}]})");
    const std::string notFinite = Write("inf.obj", "v 0 0 0\nv 1 0 0\nv 0 inf 0\nf 1 2 3\n");
    const std::string full = (dir / "full.gltf").string();
    std::filesystem::create_symlink("/dev/full", full);
    const std::pair<std::string, std::string> refusals[] = {
        {"trace '" + deep + "'", deep + ":1: nested too deeply\n"},
        {"trace '" + huge + "'", huge + ": accessor 0: POSITION runs past the end of its buffer\n"},
        {"trace '" + dot + "'", dot + ": File not found : .\n"},
        {"trace '" + empty + "'", empty + ": no faces\n"},
        {"subdivide '" + empty + "' -o -", empty + ": no faces\n"},
        {"trace '" + junk + "'", junk + ":1: binary data where text was expected\n"},
        {"trace '" + folder + "'", folder + ": is a folder, not a mesh file\n"},
        {"trace '" + noPrimitives + "'", noPrimitives + ": no faces\n"},
        {"trace '" + notFinite + "'", notFinite + ":3: coordinate is not finite\n"},
        {"subdivide '" + square + "' -o '" + full + "'", full + ": cannot write the file\n"},
    };
    for (const auto& [args, message] : refusals) {
        SCOPED_TRACE(args);
        EXPECT_EQ(run(args, output, true), 2);
        EXPECT_EQ(output, message);
    }
    EXPECT_EQ(run("info '" + empty + "'", output), 0);
    EXPECT_NE(output.find("no faces\n"), std::string::npos) << output;
}

}  // namespace
