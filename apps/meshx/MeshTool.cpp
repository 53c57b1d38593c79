#include "apps/meshx/MeshTool.h"
#include <chrono>
#include <fmt/format.h>
#include <fmt/ostream.h>
#include "apps/BuildVersion.h"
#include "apps/meshx/CommandLine.h"
#include "apps/meshx/OutputEstimate.h"
#include "apps/meshx/Progress.h"
#include "mesh/io/FileError.h"
#include "mesh/io/MeshFile.h"
#include "meshx/CatmullClark.h"
#include "meshx/Error.h"
#include "meshx/MeshReport.h"

namespace meshtool {
namespace {

using meshx::MeshX;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void PrintInfo(meshx::NamedMesh& named, std::ostream& out) {
    MeshX& mesh = named.mesh;
    using meshx::VertexContent;
    using meshx::VertexContentMethods;
    std::string content;
    const std::pair<VertexContent, const char*> bits[] = {
        {VertexContent::pos, "pos"},   {VertexContent::normal, "normal"}, {VertexContent::tangent, "tangent"},
        {VertexContent::uv0, "uv0"},   {VertexContent::uv1, "uv1"},       {VertexContent::uv2, "uv2"},
        {VertexContent::uv3, "uv3"},
        {VertexContent::color, "color"}};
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
        const std::string material = s < named.names.materials.size() ? named.names.materials[s] : std::string();
        fmt::print(out, "  submesh {}: {} faces ({} triangles, {} quads, {} other){}\n", s, faces.Count(), triangles,
                   quads, faces.Count() - triangles - quads, material.empty() ? "" : ", material " + material);
    }
    if (!named.names.materialLibrary.empty()) fmt::print(out, "material library: {}\n", named.names.materialLibrary);
    if (!named.names.groups.empty()) fmt::print(out, "named face runs: {}\n", named.names.groups.size());
    if (mesh.faceCount() == 0) {
        fmt::print(out, "no faces\n");
        return;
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
    const meshx::MeshReport r = meshx::ReportMesh(mesh);
    fmt::print(out,
               "surface: {} points, {} edges, {} faces, Euler characteristic {}\n"
               "boundary loops: {}\nnon-manifold edges: {}\nnon-manifold vertices: {}\ndegenerate faces: {}\n",
               r.points, r.edges, r.faces, r.eulerCharacteristic(), r.boundaryLoops, r.nonManifoldEdges,
               r.nonManifoldVertices, r.degenerateFaces);
}

/// Runs the steps in one call of the library, which hands each step the topology of the last, with a
/// progress line and a time per step.
MeshX SubdivideSteps(MeshX mesh, const CommandLine& line, Progress& progress, std::vector<Clock::duration>& stepTimes) {
    if (line.steps < 1) return mesh;
    progress.Phase("topology", [&] { mesh.InitHelpers(line.options.threads); });
    Clock::time_point start;
    bool inStep = false;
    const auto onStep = [&](const meshx::StepProgress& step) {
        inStep = !step.done;
        if (inStep) {
            start = Clock::now();
            progress.Start(fmt::format("step {} of {} ({} faces in)", step.step, step.steps, step.facesIn));
            return;
        }
        progress.Finish();
        stepTimes.push_back(Clock::now() - start);
    };
    try {
        return meshx::CatmullClark::Subdivide(mesh, line.steps, line.options, onStep);
    } catch (...) {
        // A step that fails still ends its progress line before the message.
        if (inStep) progress.Finish();
        throw;
    }
}

void PrintStats(int64_t facesIn, const MeshX& result, const std::vector<Clock::duration>& stepTimes,
                std::ostream& out) {
    fmt::print(out, "faces in: {}\n", facesIn);
    Clock::duration total{};
    for (size_t i = 0; i < stepTimes.size(); ++i) {
        fmt::print(out, "step {}: {:.3f} ms\n", i + 1, Milliseconds(stepTimes[i]));
        total += stepTimes[i];
    }
    const int64_t facesOut = result.faceCount();
    fmt::print(out, "faces out: {}\n", facesOut);
    // The total covers the subdivision steps alone, without reading, building the topology or
    // writing.
    const double seconds = Milliseconds(total) / 1000.0;
    // With zero steps the total is 0 and the rate is left out instead of dividing by it. Otherwise
    // 24000 faces in 12 ms print as 2000000 per second.
    if (seconds > 0)
        fmt::print(out, "output faces per second: {:.0f}\n", static_cast<double>(facesOut) / seconds);
}

int Run(const CommandLine& line, std::ostream& out, std::ostream& err, const ToolTerminal& terminal) {
    Progress progress(err, terminal.errIsTerminal, terminal.progressAfter);
    meshx::NamedMesh input =
        progress.Phase("reading " + line.input, [&] { return meshx::ReadMeshFile(line.input, line.viaTriangles, line.import); });
    for (const std::string& what : input.notCarried)
        fmt::print(err, "{}: warning: {} not carried into the mesh\n", line.input, what);
    if (line.command == Command::info) {
        PrintInfo(input, out);
        return 0;
    }
    if (input.mesh.faceCount() == 0) throw meshx::FileError(line.input, 0, "no faces");
    if (line.command == Command::subdivide) {
        meshx::RequireWritableMeshFile(line.output);
        const OutputEstimate estimate = EstimateOutput(input.mesh, line.steps, line.output, line.write);
        if (estimate.bytes > kOutputLimitBytes) {
            const std::string outputName = line.output == "-" ? "standard output" : line.output;
            const std::string size = fmt::format("{} steps make {} faces, about {:.1f} GB", line.steps, estimate.faces,
                                                 static_cast<double>(estimate.bytes) / 1e9);
            if (!line.force) {
                fmt::print(err, "{}: refused: {}, over 1 GB; add --force to write it anyway\n", outputName, size);
                return 2;
            }
            fmt::print(err, "{}: warning: {}\n", outputName, size);
        }
        const int64_t available = AvailableMemoryBytes();
        if (available >= 0 && estimate.memoryBytes > available) {
            fmt::print(err, "meshx: {} steps make {} faces and need about {:.1f} GB of memory, more than the {:.1f} GB available\n",
                       line.steps, estimate.faces, static_cast<double>(estimate.memoryBytes) / 1e9,
                       static_cast<double>(available) / 1e9);
            return 2;
        }
    }
    const int64_t facesIn = input.mesh.faceCount();
    meshx::MeshNames names = input.names;
    if (line.steps > 0) {
        // Collapsed here rather than by the first step, so that the names follow the faces that remain.
        const meshx::RepeatedCorners repeated = meshx::CatmullClark::CollapseRepeatedCorners(input.mesh);
        if (repeated.collapsed + repeated.dropped > 0)
            fmt::print(err, "{}: warning: {} faces with repeated corners ({} collapsed, {} dropped)\n", line.input,
                       repeated.collapsed + repeated.dropped, repeated.collapsed, repeated.dropped);
        names = meshx::SubdividedNames(meshx::CollapsedNames(input.names, repeated), input.mesh, line.steps);
        if (line.creaseAngle) input.mesh.MarkCreasesOverAngle(*line.creaseAngle);
    }
    std::vector<Clock::duration> stepTimes;
    MeshX result = SubdivideSteps(std::move(input.mesh), line, progress, stepTimes);
    if (line.command == Command::trace) {
        result.Trace([&out](std::string_view text) { out << text << '\n'; });
        return 0;
    }
    // The looks and the source go with it, so that materials and what lies beside the input follow.
    meshx::NamedMesh output{std::move(result), std::move(names), std::move(input.looks), input.source, {}};
    progress.Phase("writing " + line.output, [&] { meshx::WriteMeshFile(output, line.output, out, line.write); });
    // With the mesh on standard output the statistics go to the messages.
    if (line.stats) PrintStats(facesIn, output.mesh, stepTimes, line.output == "-" ? err : out);
    return 0;
}

}  // namespace

int RunMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolTerminal& terminal) {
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
    if (line.command == Command::version) {
        out << "meshx " << apps::BuildVersionLine() << "\n";
        return 0;
    }
    try {
        return Run(line, out, err, terminal);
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
