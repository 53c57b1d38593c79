// The import library's path: its work runs in a child process within limits, comes back as checked
// bytes, and mirroring node transforms keep the faces facing out.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include "mesh/io/ChildProcess.h"
#include "mesh/io/FileError.h"
#include "mesh/io/MeshFile.h"
#include "mesh/io/PolygonModelBytes.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempDir.h"

namespace meshx {
namespace {

/// The message RunInChild gives for `work`, or "returned: BYTES".
std::string Outcome(const std::function<std::string()>& work, const ChildLimits& limits = {}) {
    try {
        return "returned: " + RunInChild(work, limits);
    } catch (const ChildFailure& e) {
        return e.what();
    }
}

TEST(ChildProcess, EveryWayTheWorkEndsIsNamed) {
    struct Case {
        const char* what;
        std::function<std::string()> work;
        const char* outcome;
    };
    const Case cases[] = {
        {"a result", [] { return std::string("bytes\0and more", 14); }, "returned: bytes"},
        {"a crash", []() -> std::string { ::raise(SIGSEGV); return ""; }, "failed (signal 11)"},
        {"an abort", []() -> std::string { std::abort(); }, "failed (signal 6)"},
        {"an exception", []() -> std::string { throw std::runtime_error("no such scene"); }, "no such scene"},
        {"an exit of its own", []() -> std::string { std::_Exit(7); }, "failed (exit code 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Outcome(c.work).substr(0, std::string(c.outcome).size()), c.outcome);
    }
    EXPECT_EQ(RunInChild([] { return std::string("bytes\0and more", 14); }, {}), std::string("bytes\0and more", 14));
}

TEST(ChildProcess, MemoryBeyondTheLimitEndsTheWork) {
    if (testing_support::kUnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator ends the process itself when memory runs out";
    ChildLimits limits;
    limits.memoryBytes = std::int64_t{64} << 20;
    const auto greedy = [] {
        std::vector<std::string> blocks;
        for (int i = 0; i < 64; ++i) blocks.emplace_back(size_t{16} << 20, 'x');
        return std::to_string(blocks.size());
    };
    EXPECT_EQ(Outcome(greedy, limits), "ran out of memory (over 64 MB)");
    limits.memoryBytes = std::int64_t{4} << 30;
    EXPECT_EQ(Outcome(greedy, limits), "returned: 64");
}

// The limit is the child's own processor time, which a busy loop spends on any machine.
TEST(ChildProcess, WorkThatNeverEndsIsStoppedAtTheTimeLimit) {
    ChildLimits limits;
    limits.seconds = 1;
    const auto endless = []() -> std::string {
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
    };
    EXPECT_EQ(Outcome(endless, limits), "took over 1 s");
}

TEST(ChildProcess, ItsOwnOutputGoesToTheLog) {
    testing_support::TempDir dir;
    ChildLimits limits;
    limits.log = (dir / "import.log").string();
    const auto chatty = [] {
        std::printf("to standard output\n");
        std::fflush(stdout);
        std::fprintf(stderr, "to standard error\n");
        return std::string("done");
    };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Outcome(chatty, limits), "returned: done");
    EXPECT_EQ(Outcome(chatty), "returned: done");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::ifstream log(limits.log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "to standard output\nto standard error\n");
}

PolygonModel SampleModel() {
    PolygonModel model;
    model.name = "sample";
    model.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    model.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    model.submeshes = {{RaggedArray<int32_t>{{0, 1, 2, 3}}}, {RaggedArray<int32_t>{{0, 2, 3}, {2, 1, 0}}}};
    model.names.materials = {"wood", ""};
    model.names.groups = {{1, 1, 1, "lid", "hinge"}};
    model.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    model.notCarried = {"2 cameras"};
    model.looks = {{"wood", {0.5f, 0.25f, 0.125f, 1}, "", "PNG bytes", "image/png"}};
    return model;
}

TEST(PolygonModelBytes, RoundTripAndEveryCutOrBadIndexIsRefused) {
    const PolygonModel model = SampleModel();
    const std::string bytes = PolygonModelToBytes(model);
    const PolygonModel back = PolygonModelFromBytes(bytes);
    EXPECT_EQ(back.name, model.name);
    EXPECT_EQ(back.positions, model.positions);
    EXPECT_EQ(back.uvs, model.uvs);
    EXPECT_EQ(back.submeshes, model.submeshes);
    EXPECT_EQ(back.names, model.names);
    EXPECT_EQ(back.colors, model.colors);
    EXPECT_EQ(back.notCarried, model.notCarried);
    ASSERT_EQ(back.looks.size(), 1u);
    EXPECT_EQ(back.looks[0].baseColor, model.looks[0].baseColor);
    EXPECT_EQ(back.looks[0].imageBytes, "PNG bytes");
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(PolygonModelFromBytes(std::string_view(bytes).substr(0, cut)), std::runtime_error) << cut;
    EXPECT_THROW(PolygonModelFromBytes(bytes + "x"), std::runtime_error);
    PolygonModel badIndex = model;
    badIndex.submeshes[1].faces = RaggedArray<int32_t>{{0, 2, 4}};
    EXPECT_THROW(PolygonModelFromBytes(PolygonModelToBytes(badIndex)), std::runtime_error);
    PolygonModel badRun = model;
    badRun.names.groups[0].faceCount = 2;
    EXPECT_THROW(PolygonModelFromBytes(PolygonModelToBytes(badRun)), std::runtime_error);
}

/// A cube of side 2 about the origin, faces wound outwards, placed by a node of the given scale.
std::string ColladaCube(const std::string& scale) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="cube" name="cube"><mesh>
      <source id="cube-pos">
        <float_array id="cube-pos-array" count="24">-1 -1 -1 1 -1 -1 1 1 -1 -1 1 -1 -1 -1 1 1 -1 1 1 1 1 -1 1 1</float_array>
        <technique_common><accessor source="#cube-pos-array" count="8" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="cube-vtx"><input semantic="POSITION" source="#cube-pos"/></vertices>
      <polylist count="6">
        <input semantic="VERTEX" source="#cube-vtx" offset="0"/>
        <vcount>4 4 4 4 4 4</vcount>
        <p>0 3 2 1 4 5 6 7 0 1 5 4 3 7 6 2 0 4 7 3 1 2 6 5</p>
      </polylist>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene">
      <node id="box" name="box"><scale>)" + scale + R"(</scale><instance_geometry url="#cube"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

/// The volume the faces enclose, positive when they face outwards.
double SignedVolume(const MeshX& mesh) {
    double volume = 0;
    for (const Submesh& s : mesh.submeshes)
        for (int32_t f = 0; f < s.faces.Count(); ++f) {
            const std::span<const int32_t> face = s.faces[f];
            const Vec3 a = mesh.positions[(*mesh.posIndices)[face[0]]];
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                const Vec3 b = mesh.positions[(*mesh.posIndices)[face[i]]];
                const Vec3 c = mesh.positions[(*mesh.posIndices)[face[i + 1]]];
                volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
            }
        }
    return volume;
}

TEST(ImportedFile, MirroringTransformsKeepTheFacesFacingOut) {
    testing_support::TempDir dir;
    for (const char* scale : {"1 1 1", "-1 1 1", "-1 -1 -1", "2 -1 1"}) {
        SCOPED_TRACE(scale);
        const std::string path = (dir / "cube.dae").string();
        std::ofstream(path) << ColladaCube(scale);
        const NamedMesh cube = ReadMeshFile(path, false);
        ASSERT_EQ(cube.mesh.faceCount(), 6);
        const double expected = std::string(scale) == "2 -1 1" ? 16 : 8;
        EXPECT_NEAR(SignedVolume(cube.mesh), expected, 1e-5);
    }
}

// The same cubes written as FBX by the import library's own exporter, and read back through the child.
TEST(ImportedFile, MirroredFbxNodesKeepTheFacesFacingOut) {
    testing_support::TempDir dir;
    for (const char* scale : {"1 1 1", "-1 1 1"}) {
        SCOPED_TRACE(scale);
        const std::string dae = (dir / "cube.dae").string(), fbx = (dir / "cube.fbx").string();
        std::ofstream(dae) << ColladaCube(scale);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(dae, 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene, "fbxa", fbx), AI_SUCCESS) << exporter.GetErrorString();
        const NamedMesh cube = ReadMeshFile(fbx, false);
        ASSERT_EQ(cube.mesh.faceCount(), 6);
        EXPECT_NEAR(SignedVolume(cube.mesh), 8, 1e-3);
    }
}

// A Collada material's diffuse colour and texture image come through the child as its look.
TEST(ImportedFile, MaterialsKeepTheirColourAndImage) {
    testing_support::TempDir dir;
    std::ofstream(dir / "grain.png") << "grain";
    std::string text = ColladaCube("1 1 1");
    text.replace(text.find("  <library_geometries>"), 0, R"(  <library_images><image id="grain"><init_from>grain.png</init_from></image></library_images>
  <library_effects><effect id="wood-fx"><profile_COMMON>
    <newparam sid="s"><surface type="2D"><init_from>grain</init_from></surface></newparam>
    <newparam sid="t"><sampler2D><source>s</source></sampler2D></newparam>
    <technique sid="c"><lambert><diffuse><texture texture="t" texcoord="uv"/></diffuse></lambert></technique>
  </profile_COMMON></effect></library_effects>
  <library_materials><material id="wood" name="wood"><instance_effect url="#wood-fx"/></material></library_materials>
)");
    text.replace(text.find("<polylist count=\"6\">"), 21, "<polylist count=\"6\" material=\"m\">");
    text.replace(text.find("<instance_geometry url=\"#cube\"/>"), 32,
                 "<instance_geometry url=\"#cube\"><bind_material><technique_common><instance_material symbol=\"m\" "
                 "target=\"#wood\"/></technique_common></bind_material></instance_geometry>");
    const std::string path = (dir / "wood.dae").string();
    std::ofstream(path) << text;
    const NamedMesh cube = ReadMeshFile(path, false);
    EXPECT_EQ(cube.names.materials, (std::vector<std::string>{"wood"}));
    const auto look = std::find_if(cube.looks.begin(), cube.looks.end(), [](const MaterialLook& l) { return l.name == "wood"; });
    ASSERT_NE(look, cube.looks.end());
    EXPECT_EQ(look->imageFile, (dir / "grain.png").string());
}

TEST(ImportedFile, ALibraryRefusalIsOneLineNamingTheFile) {
    testing_support::TempDir dir;
    const std::string path = (dir / "broken.dae").string();
    std::ofstream(path) << "<COLLADA version=\"1.4.1\"><library_visual_scenes>";
    try {
        ReadMeshFile(path, false);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.substr(0, path.size() + 2), path + ": ") << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace meshx
