#include "apps/meshx/MeshTool.h"
#include <chrono>
#include <fmt/format.h>
#include <fmt/ostream.h>
#include "apps/meshx/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "mesh/engine/EngineMesh.h"
#include "mesh/io/FileError.h"
#include "mesh/io/MeshFile.h"
#include "meshx/CatmullClark.h"
#include "meshx/Error.h"

namespace meshtool {
namespace {

using meshx::MeshX;
using Clock = std::chrono::steady_clock;

// Steps on fewer faces than this finish too fast to need a progress line.
constexpr int64_t kProgressFaces = 250000;

int64_t FaceCount(const MeshX& mesh) {
    int64_t faces = 0;
    for (const meshx::Submesh& s : mesh.submeshes) faces += s.faces.Count();
    return faces;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void PrintInfo(MeshX& mesh, std::ostream& out) {
    using meshx::VertexContent;
    using meshx::VertexContentMethods;
    std::string content;
    const std::pair<VertexContent, const char*> bits[] = {
        {VertexContent::pos, "pos"},   {VertexContent::normal, "normal"}, {VertexContent::tangent, "tangent"},
        {VertexContent::uv0, "uv0"},   {VertexContent::uv1, "uv1"},       {VertexContent::uv2, "uv2"},
        {VertexContent::uv3, "uv3"}};
    for (auto [bit, name] : bits)
        if (VertexContentMethods::Has(mesh.content, bit)) content += content.empty() ? name : std::string(" ") + name;
    fmt::print(out, "name: {}\ncontent: {}\npositions: {}\nvertices: {}\nsubmeshes: {}\n", mesh.name, content,
               mesh.positions.size(), mesh.vertexCount(), mesh.submeshes.size());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const meshx::RaggedArray<int32_t>& faces = mesh.submeshes[s].faces;
        int64_t triangles = 0, quads = 0;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            triangles += faces.Length(f) == 3;
            quads += faces.Length(f) == 4;
        }
        fmt::print(out, "  submesh {}: {} faces ({} triangles, {} quads, {} other)\n", s, faces.Count(), triangles,
                   quads, faces.Count() - triangles - quads);
    }
    mesh.InitHelpers();
    int64_t boundary = 0, solid = 0, seams = 0;
    for (meshx::Edge e : mesh.IterAllEdges()) {
        const meshx::EdgeType type = mesh.GetEdgeType(e);
        boundary += type == meshx::EdgeType::boundary;
        solid += type == meshx::EdgeType::solid;
        seams += type != meshx::EdgeType::boundary && type != meshx::EdgeType::back &&
                 type != meshx::EdgeType::solid;
    }
    fmt::print(out, "edges: {} ({} boundary, {} solid, {} seam)\n", boundary + solid + seams, boundary, solid, seams);
}

/// Runs the steps one at a time, for the progress line and the statistics; the result is named as the
/// library's several-step form names it.
MeshX SubdivideSteps(MeshX mesh, const CommandLine& line, std::ostream& err, bool progress,
                     std::vector<Clock::duration>& stepTimes) {
    if (line.steps < 1) return mesh;
    const meshx::RepeatedCorners repeated = meshx::CatmullClark::CollapseRepeatedCorners(mesh);
    if (repeated.collapsed + repeated.dropped > 0)
        fmt::print(err, "{}: warning: {} faces with repeated corners ({} collapsed, {} dropped)\n", line.input,
                   repeated.collapsed + repeated.dropped, repeated.collapsed, repeated.dropped);
    const std::string name = mesh.name;
    for (int32_t step = 1; step <= line.steps; ++step) {
        const int64_t faces = FaceCount(mesh);
        if (progress && faces >= kProgressFaces) {
            fmt::print(err, "\rmeshx: step {} of {} ({} faces in)...", step, line.steps, faces);
            err.flush();
        }
        const Clock::time_point start = Clock::now();
        mesh = meshx::CatmullClark::Subdivide(mesh, line.options);
        stepTimes.push_back(Clock::now() - start);
    }
    if (progress && FaceCount(mesh) >= kProgressFaces) {
        fmt::print(err, "\r\033[K");
        err.flush();
    }
    mesh.name = name + "/s" + std::to_string(line.steps);
    return mesh;
}

void PrintStats(int64_t facesIn, const MeshX& result, const std::vector<Clock::duration>& stepTimes,
                std::ostream& out) {
    fmt::print(out, "faces in: {}\n", facesIn);
    Clock::duration total{};
    for (size_t i = 0; i < stepTimes.size(); ++i) {
        fmt::print(out, "step {}: {:.3f} ms\n", i + 1, Milliseconds(stepTimes[i]));
        total += stepTimes[i];
    }
    const int64_t facesOut = FaceCount(result);
    fmt::print(out, "faces out: {}\n", facesOut);
    const double seconds = Milliseconds(total) / 1000.0;
    if (seconds > 0)
        fmt::print(out, "output faces per second: {:.0f}\n", static_cast<double>(facesOut) / seconds);
}

int Run(const CommandLine& line, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    MeshX mesh = meshx::ReadMeshFile(line.input, line.viaTriangles);
    if (line.command == Command::info) {
        PrintInfo(mesh, out);
        return 0;
    }
    const int64_t facesIn = FaceCount(mesh);
    std::vector<Clock::duration> stepTimes;
    MeshX result = SubdivideSteps(std::move(mesh), line, err, errIsTerminal, stepTimes);
    if (line.command == Command::trace) {
        // The dump is the engine log's: each log line becomes one line of standard output.
        engine::TraceBus bus;
        engine::Log log(&bus);
        log.SetEcho(false);
        bus.Subscribe([&out](const engine::TraceEvent& event) {
            if (event.kind == "log") out << event.data["message"].get_ref<const std::string&>() << '\n';
        });
        meshx::Trace(result, log);
        return 0;
    }
    meshx::WriteMeshFile(result, line.output);
    if (line.stats) PrintStats(facesIn, result, stepTimes, out);
    return 0;
}

}  // namespace

int RunMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    CommandLine line;
    try {
        line = ParseCommandLine(args);
    } catch (const UsageError& e) {
        fmt::print(err, "meshx: {}\n{}", e.what(), UsageText());
        return 2;
    }
    if (line.command == Command::help) {
        out << UsageText();
        return 0;
    }
    try {
        return Run(line, out, err, errIsTerminal);
    } catch (const meshx::FileError& e) {
        fmt::print(err, "{}\n", e.what());
        return 2;
    } catch (const meshx::Error& e) {
        fmt::print(err, "{}: {}\n", line.input, e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(err, "meshx: {}\n", e.what());
        return 1;
    }
}

}  // namespace meshtool
