#include "mesh/io/OffFile.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>
#include <fmt/format.h>
#include <fmt/ostream.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/TextCursor.h"

namespace meshx {

namespace {

/// What the header keyword says each vertex line holds: [ST][C][N][4][n]OFF.
struct OffHeader {
    bool uvs = false;        // ST: texture coordinates last
    bool colours = false;    // C: a colour after the normal
    bool normals = false;    // N: a normal after the coordinates
    bool homogeneous = false;  // 4: a fourth coordinate that divides the others
    bool dimension = false;  // n: the dimension follows the keyword
};

/// The prefixes in any order (files in the wild write NCOFF as well as CNOFF), each at most once.
std::optional<OffHeader> ParseHeader(std::string_view keyword) {
    OffHeader h;
    while (keyword != "OFF") {
        bool* flag = keyword.starts_with("ST") ? &h.uvs
                     : keyword.starts_with("C") ? &h.colours
                     : keyword.starts_with("N") ? &h.normals
                     : keyword.starts_with("4") ? &h.homogeneous
                     : keyword.starts_with("n") ? &h.dimension
                                                : nullptr;
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        keyword.remove_prefix(flag == &h.uvs ? 2 : 1);
    }
    return h;
}

}  // namespace

PolygonModel ParseOff(std::string_view text, const std::string& fileName, std::string meshName) {
    RequireText(text, fileName);
    TextCursor in(text, fileName, '#');
    PolygonModel model;
    model.name = std::move(meshName);
    if (!in.NextLine()) throw FileError(fileName, 0, "not an OFF file (empty)");
    const std::string_view keyword = in.Token();
    const std::optional<OffHeader> header = ParseHeader(keyword);
    if (!header) {
        if (keyword.ends_with("OFF")) in.Fail("unknown OFF variant '" + Quoted(keyword) + "'");
        in.Fail("not an OFF file (no OFF header)");
    }
    if (in.Peek() == "BINARY") in.Fail("binary OFF is not supported; save it as text");
    // Each vertex and face takes a line, so no count can exceed the bytes of the file.
    const auto limit = static_cast<std::int64_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
    if (header->dimension) {
        if (in.AtLineEnd() && !in.NextLine()) in.Fail("missing the dimension");
        if (const std::int64_t d = in.Count("dimension", limit); d != 3)
            in.Fail("vertices of dimension " + std::to_string(d) + " are not 3D");
    }
    if (in.AtLineEnd() && !in.NextLine()) in.Fail("missing the vertex and face counts");
    const std::int64_t vertexCount = in.Count("vertex count", limit);
    const std::int64_t faceCount = in.Count("face count", limit);
    model.positions.reserve(static_cast<size_t>(vertexCount));
    std::vector<std::string_view> rest;
    for (std::int64_t v = 0; v < vertexCount; ++v) {
        if (!in.NextLine()) in.Fail("the file ends after " + std::to_string(v) + " of " +
                                    std::to_string(vertexCount) + " vertices");
        Vec3 p;
        p.x = in.Float("coordinate");
        p.y = in.Float("coordinate");
        p.z = in.Float("coordinate");
        if (header->homogeneous) {
            const float w = in.Float("coordinate");
            if (w == 0.0f) in.Fail("a vertex lies at infinity (w is 0)");
            p = {p.x / w, p.y / w, p.z / w};
        }
        model.positions.push_back(p);
        if (header->normals) {
            Vec3 n;
            n.x = in.Float("normal");
            n.y = in.Float("normal");
            n.z = in.Float("normal");
            model.normals.push_back(n);
        }
        // The colour has three or four numbers: what the texture coordinates leave of the line.
        rest.clear();
        for (std::string_view token = in.Token(); !token.empty(); token = in.Token()) rest.push_back(token);
        const size_t uvNumbers = header->uvs ? 2 : 0;
        const size_t colourNumbers = rest.size() - std::min(rest.size(), uvNumbers);
        if (header->colours && colourNumbers != 3 && colourNumbers != 4)
            in.Fail("a vertex colour needs three or four numbers");
        if (rest.size() < uvNumbers || (!header->colours && colourNumbers > 0))
            in.Fail(header->uvs ? "a vertex needs its texture coordinates last" : "extra numbers after a vertex");
        std::array<float, 4> numbers{0, 0, 0, 1};
        for (size_t i = 0; i < rest.size(); ++i) {
            const std::optional<float> value = ParseFloat(rest[i]);
            if (!value || !std::isfinite(*value)) in.Fail("bad number '" + Quoted(rest[i]) + "'");
            if (i < colourNumbers) numbers[i] = *value;
        }
        if (header->colours) {
            // Whole numbers of which one is over 1 are bytes (0 to 255); others run from 0 to 1.
            const auto end = rest.begin() + static_cast<std::ptrdiff_t>(colourNumbers);
            const bool bytes =
                std::all_of(rest.begin(), end, [](std::string_view t) { return t.find_first_of(".eE") == std::string_view::npos; }) &&
                std::any_of(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(colourNumbers), [](float n) { return n > 1; });
            if (bytes && colourNumbers == 3) numbers[3] = 255;
            const float full = bytes ? 255.0f : 1.0f;
            model.colors.push_back({numbers[0] / full, numbers[1] / full, numbers[2] / full, numbers[3] / full});
        }
        if (header->uvs)
            model.uvs.push_back({*ParseFloat(rest[rest.size() - 2]), *ParseFloat(rest[rest.size() - 1])});
    }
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
            face.push_back(static_cast<int32_t>(in.Count("vertex index", vertexCount - 1)));
        }
        // A face colour may follow; it is not kept.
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
    const bool colours = VertexContentMethods::HasColor(mesh.content);
    fmt::format_to(line, "{}OFF\n{} {} 0\n", colours ? "C" : "", mesh.positions.size(), mesh.faceCount());
    if (colours) {
        const std::vector<Vec4> colourAt = ColorPerPosition(mesh);
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            const Vec4 c = colourAt[i];
            fmt::format_to(line, "{} {} {} {} {} {} {}\n", p.x, p.y, p.z, c.x, c.y, c.z, c.w);
        }
    } else {
        for (Vec3 p : mesh.positions) fmt::format_to(line, "{} {} {}\n", p.x, p.y, p.z);
    }
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    for (const Submesh& s : mesh.submeshes)
        for (int32_t f = 0; f < s.faces.Count(); ++f) {
            fmt::format_to(line, "{}", s.faces.Length(f));
            for (int32_t v : s.faces[f]) fmt::format_to(line, " {}", posIndices[v]);
            out.push_back('\n');
        }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace meshx
