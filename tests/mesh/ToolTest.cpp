#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "apps/BuildVersion.h"
#include "apps/meshx/MeshTool.h"
#include "mesh/io/MeshFile.h"

namespace {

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

const char* const kMovedCorners =
    "    0: (0.1667, 0.1667, 0.0000)\n"
    "    1: (0.8333, 0.1667, 0.0000)\n"
    "    2: (0.8333, 0.8333, 0.0000)\n"
    "    3: (0.1667, 0.8333, 0.0000)\n";
const char* const kFixedCorners =
    "    0: (0.0000, 0.0000, 0.0000)\n"
    "    1: (1.0000, 0.0000, 0.0000)\n"
    "    2: (1.0000, 1.0000, 0.0000)\n"
    "    3: (0.0000, 1.0000, 0.0000)\n";

class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("meshx-tool-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        square = Write("square.obj", kSquare);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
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
    EXPECT_EQ(Run({"subdivide", square, "-o", result, "-n", "2", "--stats"}), 0) << err.str();
    EXPECT_NE(out.str().find("faces in: 1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("step 2: "), std::string::npos);
    EXPECT_NE(out.str().find("faces out: 16\n"), std::string::npos);
    EXPECT_NE(out.str().find("output faces per second: "), std::string::npos);
    meshx::MeshX back = meshx::ReadMeshFile(result, false).mesh;
    ASSERT_EQ(back.submeshes.size(), 1u);
    EXPECT_EQ(back.submeshes[0].faces.Count(), 16);
    EXPECT_EQ(back.positions.size(), 25u);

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
    EXPECT_EQ(meshx::ReadMeshFile(result, false).mesh.submeshes[0].faces.Count(), 36);

    const std::string repeated = Write("repeated.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 0 0\n") +
                                                           "f 1 2 3\nf 2 4 3\n");
    EXPECT_EQ(Run({"subdivide", repeated, "-o", result, "-n", "1"}), 0) << err.str();
    EXPECT_EQ(err.str(), repeated + ": warning: 1 faces with repeated corners (0 collapsed, 1 dropped)\n");
    EXPECT_EQ(meshx::ReadMeshFile(result, false).mesh.submeshes[0].faces.Count(), 3);

    // A dropped face moves the named runs after it: each keeps its own faces' children.
    const std::string named = Write("named.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 0 0\n") +
                                                     "g a\nf 1 2 3\nf 2 4 3\ng b\nf 3 2 1\n");
    EXPECT_EQ(Run({"subdivide", named, "-o", result, "-n", "1"}), 0) << err.str();
    const std::vector<meshx::FaceGroup> groups = meshx::ReadMeshFile(result, false).names.groups;
    EXPECT_EQ(groups, (std::vector<meshx::FaceGroup>{{0, 0, 3, "named/s1", "a"}, {0, 3, 3, "named/s1", "b"}}));
}

TEST_F(ToolTest, GltfGoesThroughTheTriangleMesh) {
    const std::string gltf = (dir / "smooth.gltf").string();
    ASSERT_EQ(Run({"subdivide", square, "-n", "1", "-o", gltf}), 0) << err.str();
    EXPECT_EQ(Run({"trace", gltf}), 0);
    // The triangles pair up into the four quads again, with the same vertices.
    EXPECT_EQ(out.str(), SquareStepDump(kMovedCorners));
    EXPECT_EQ(Run({"info", gltf}), 0);
    EXPECT_NE(out.str().find("name: square/s1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("submesh 0: 4 faces (0 triangles, 4 quads, 0 other)"), std::string::npos);
}

TEST_F(ToolTest, InfoDescribesTheMesh) {
    EXPECT_EQ(Run({"info", square}), 0);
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
        {{}, 2, "meshx: no command given\nusage: meshx info FILE\n"},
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
        {{"subdivide", square, "-n", "16", "-o", "-"}, 2, "meshx: 16 steps make 4294967296 faces, about "},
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
    EXPECT_NE(err.str().find("refused: over 1 GB; add --force"), std::string::npos) << err.str();
}

TEST_F(ToolTest, ProgressLinesOnATerminal) {
    const std::string result = (dir / "smooth.ply").string();
    out.str("");
    err.str("");
    // A threshold of zero shows every phase as it ends.
    ASSERT_EQ(meshtool::RunMeshTool({"subdivide", square, "-n", "2", "-o", result}, out, err,
                                    {true, std::chrono::milliseconds(0)}),
              0);
    for (const std::string& phase : {"reading " + square, std::string("topology"), std::string("step 1 of 2"),
                                    std::string("step 2 of 2"), "writing " + result})
        EXPECT_NE(err.str().find("meshx: " + phase), std::string::npos) << phase << "\n" << err.str();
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
