/*
 * Reads and writes polygon meshes as OFF text. Parsing goes strictly in file order: header word,
 * counts, the announced number of vertices, then the faces, with indices bounded by the vertex
 * count. Writing collects the text in one memory buffer and keeps only positions and faces.
 */
#include "mesh/io/OffFile.h"
#include <filesystem>
#include <limits>
#include <fmt/format.h>
#include <fmt/ostream.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/TextCursor.h"

namespace meshx {

PolygonModel ParseOff(std::string_view text, const std::string& fileName, std::string meshName) {
    RequireText(text, fileName);
    TextCursor in(text, fileName, '#');
    PolygonModel model;
    model.name = std::move(meshName);
    if (!in.NextLine()) throw FileError(fileName, 0, "not an OFF file (empty)");
    const std::string_view header = in.Token();
    if (header != "OFF") {
        // Variants such as COFF or NOFF carry other vertex data, so they get a message of their
        // own instead of being misread.
        if (header.size() > 3 && header.substr(header.size() - 3) == "OFF")
            in.Fail("OFF variant '" + std::string(header) + "' is not supported");
        in.Fail("not an OFF file (no OFF header)");
    }
    // Each vertex and face takes a line, so no count can exceed the bytes of the file.
    const auto limit = static_cast<std::int64_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
    // The counts may share the line with OFF or stand on a later one. A third number, the edge
    // count, is not read.
    if (in.AtLineEnd() && !in.NextLine()) in.Fail("missing the vertex and face counts");
    const std::int64_t vertexCount = in.Count("vertex count", limit);
    const std::int64_t faceCount = in.Count("face count", limit);
    model.positions.reserve(static_cast<size_t>(vertexCount));
    for (std::int64_t v = 0; v < vertexCount; ++v) {
        // Starting a new line per vertex passes over whatever follows the third coordinate.
        if (!in.NextLine()) in.Fail("the file ends after " + std::to_string(v) + " of " +
                                    std::to_string(vertexCount) + " vertices");
        Vec3 p;
        p.x = in.Float("coordinate");
        p.y = in.Float("coordinate");
        p.z = in.Float("coordinate");
        model.positions.push_back(p);
    }
    // All faces go into one submesh with an empty material name, present even when the file has no
    // faces.
    model.submeshes.emplace_back();
    model.names.materials.emplace_back();
    RaggedArray<int32_t>& faces = model.submeshes[0].faces;
    std::vector<int32_t> face;
    for (std::int64_t f = 0; f < faceCount; ++f) {
        if (!in.NextLine())
            in.Fail("the file ends after " + std::to_string(f) + " of " + std::to_string(faceCount) + " faces");
        const std::int64_t n = in.Count("corner count", vertexCount);
        if (n < 3) in.Fail("a face needs at least three vertices");
        face.clear();
        for (std::int64_t i = 0; i < n; ++i) {
            if (vertexCount == 0) in.Fail("a face uses a vertex, but there are none");
            // Indices count from 0 as in the mesh, so no shift is needed; with 8 vertices the
            // highest allowed is 7.
            face.push_back(static_cast<int32_t>(in.Count("vertex index", vertexCount - 1)));
        }
        faces.Add(std::span<const int32_t>(face));
    }
    return model;
}

PolygonModel ReadOffFile(const std::string& path) {
    return ParseOff(ReadFileBytes(path), path, std::filesystem::path(path).stem().string());
}

void WriteOff(const MeshX& mesh, std::ostream& stream) {
    fmt::memory_buffer out;
    auto line = std::back_inserter(out);
    // The third number is the edge count, written as 0 rather than computed.
    fmt::format_to(line, "OFF\n{} {} 0\n", mesh.positions.size(), mesh.faceCount());
    for (Vec3 p : mesh.positions) fmt::format_to(line, "{} {} {}\n", p.x, p.y, p.z);
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    for (const Submesh& s : mesh.submeshes)
        for (int32_t f = 0; f < s.faces.Count(); ++f) {
            fmt::format_to(line, "{}", s.faces.Length(f));
            // Faces go out by position, so vertices that differ only in normal or texture
            // coordinate share one file vertex.
            for (int32_t v : s.faces[f]) fmt::format_to(line, " {}", posIndices[v]);
            out.push_back('\n');
        }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace meshx
