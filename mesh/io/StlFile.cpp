#include "mesh/io/StlFile.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <fmt/format.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/TextCursor.h"

namespace meshx {
namespace {

// 80 bytes of header, then the triangle count in 4.
constexpr size_t kHeaderBytes = 84;
// A normal and three corners of 12 bytes each make 48, and 2 more bytes close the record.
constexpr size_t kTriangleBytes = 50;

/// Turns per-corner positions into one vertex per distinct position.
void Weld(PolygonModel& model, const std::vector<Vec3>& corners, const std::vector<size_t>& solidEnds) {
    // solidEnds holds, per submesh, the corner count at which its solid ended: ends of 6 and 9
    // give submesh 0 corners 0 to 5 (two faces) and submesh 1 corners 6 to 8. Each entry needs a
    // submesh that already exists.
    WeldedPositions welded = MeshX::WeldPositions(corners);
    model.positions = std::move(welded.positions);
    size_t corner = 0;
    for (size_t s = 0; s < solidEnds.size(); ++s) {
        RaggedArray<int32_t>& faces = model.submeshes[s].faces;
        faces.Reserve(static_cast<int32_t>((solidEnds[s] - corner) / 3), static_cast<int32_t>(solidEnds[s] - corner));
        for (; corner + 3 <= solidEnds[s]; corner += 3)
            faces.Add({welded.posIndices[corner], welded.posIndices[corner + 1], welded.posIndices[corner + 2]});
        // Corners short of a full triple are passed over, so the next solid still starts at its
        // own first corner.
        corner = solidEnds[s];
    }
}

PolygonModel ParseBinary(std::string_view bytes, const std::string& file, PolygonModel model) {
    uint32_t count = 0;
    // The caller must have checked that there are at least 84 bytes; neither this read nor the
    // subtraction below tests for it.
    std::memcpy(&count, bytes.data() + 80, 4);
    // The count has to match the size exactly before it sizes the corner array, so a wrong count
    // cannot ask for a huge allocation. A count of 2 needs 184 bytes.
    if ((bytes.size() - kHeaderBytes) / kTriangleBytes != count || (bytes.size() - kHeaderBytes) % kTriangleBytes)
        throw FileError(file, 0, "binary STL of " + std::to_string(count) + " triangles should be " +
                                     std::to_string(kHeaderBytes + kTriangleBytes * count) + " bytes, not " +
                                     std::to_string(bytes.size()));
    std::vector<Vec3> corners(static_cast<size_t>(count) * 3);
    for (size_t t = 0; t < count; ++t)
        for (size_t c = 0; c < 3; ++c) {
            float xyz[3];
            // The + 1 steps over the stored normal, so the corners sit at offsets 12, 24 and 36 of
            // the record. Records of 50 bytes leave floats unaligned, hence the copy.
            std::memcpy(xyz, bytes.data() + kHeaderBytes + t * kTriangleBytes + 12 * (c + 1), 12);
            if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
                throw FileError(file, 0, "triangle " + std::to_string(t) + ": coordinate is not finite");
            corners[t * 3 + c] = {xyz[0], xyz[1], xyz[2]};
        }
    model.submeshes.emplace_back();
    // An unnamed material keeps the names in step with the one submesh.
    model.names.materials.emplace_back();
    Weld(model, corners, {corners.size()});
    return model;
}

PolygonModel ParseAscii(std::string_view text, const std::string& file, PolygonModel model) {
    RequireText(text, file);
    TextCursor in(text, file, 0);
    std::vector<Vec3> corners;
    std::vector<size_t> solidEnds;
    bool inSolid = false;
    size_t facetStart = 0;
    while (in.NextLine()) {
        const std::string_view keyword = in.Token();
        if (keyword == "solid") {
            if (inSolid) in.Fail("solid inside a solid");
            inSolid = true;
            model.submeshes.emplace_back();
            model.names.materials.emplace_back(in.Rest());
        } else if (keyword == "endsolid") {
            if (!inSolid) in.Fail("endsolid without solid");
            inSolid = false;
            solidEnds.push_back(corners.size());
        } else if (keyword == "facet") {
            if (!inSolid) in.Fail("facet outside a solid");
            facetStart = corners.size();
        } else if (keyword == "vertex") {
            if (corners.size() - facetStart >= 3) in.Fail("a facet needs three vertices");
            Vec3 p;
            p.x = in.Float("coordinate");
            p.y = in.Float("coordinate");
            p.z = in.Float("coordinate");
            corners.push_back(p);
        } else if (keyword == "endfacet") {
            if (corners.size() - facetStart != 3) in.Fail("a facet needs three vertices");
        } else if (keyword != "outer" && keyword != "endloop") {
            in.Fail("unknown keyword '" + Quoted(keyword) + "'");
        }
    }
    if (inSolid) throw FileError(file, 0, "the file ends inside a solid");
    Weld(model, corners, solidEnds);
    return model;
}

}  // namespace

PolygonModel ParseStl(std::string_view bytes, const std::string& fileName, std::string meshName) {
    PolygonModel model;
    model.name = std::move(meshName);
    size_t start = 0;
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start]))) ++start;
    const bool looksAscii = bytes.compare(start, 5, "solid") == 0;
    // Longer input without the leading word goes to ParseBinary even when its size is wrong, and
    // the error there tells the expected size.
    if (bytes.size() >= kHeaderBytes) {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        // ASCII files may begin with "solid" too; only the size tells them apart.
        if (!looksAscii || (bytes.size() - kHeaderBytes) == static_cast<size_t>(count) * kTriangleBytes)
            return ParseBinary(bytes, fileName, std::move(model));
    }
    if (!looksAscii) throw FileError(fileName, 0, "not an STL file (too short for binary, no 'solid')");
    return ParseAscii(bytes, fileName, std::move(model));
}

PolygonModel ReadStlFile(const std::string& path) {
    return ParseStl(ReadFileBytes(path), path, std::filesystem::path(path).stem().string());
}

void WriteStl(const MeshX& mesh, const MeshNames& names, bool ascii, std::ostream& stream) {
    fmt::memory_buffer out;
    auto line = std::back_inserter(out);
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    auto put = [&out](const auto& value) {
        const auto* p = reinterpret_cast<const char*>(&value);
        out.append(p, p + sizeof value);
    };
    size_t countAt = 0;
    if (!ascii) {
        // The header must not start with "solid", which marks text.
        std::string header = ("meshx " + mesh.name).substr(0, 80);
        header.resize(80, '\0');
        out.append(header.data(), header.data() + header.size());
        countAt = out.size();
        put(uint32_t{0});
    }
    uint64_t count = 0;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const std::string name = s < names.materials.size() ? names.materials[s] : std::string();
        if (ascii) fmt::format_to(line, "solid {}\n", name);
        const std::vector<int32_t> triangles = MeshX::FacesToTriangles(mesh.submeshes[s].faces);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vec3 a = mesh.positions[posIndices[triangles[t]]], b = mesh.positions[posIndices[triangles[t + 1]]],
                       c = mesh.positions[posIndices[triangles[t + 2]]];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y,
                         vz = c.z - a.z;
            double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0) nx /= length, ny /= length, nz /= length;
            const Vec3 normal{static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
            ++count;
            if (!ascii) {
                static_assert(std::endian::native == std::endian::little, "binary STL is little-endian");
                for (const Vec3& p : {normal, a, b, c}) put(p.x), put(p.y), put(p.z);
                put(uint16_t{0});
                continue;
            }
            fmt::format_to(line, "facet normal {} {} {}\nouter loop\n", normal.x, normal.y, normal.z);
            for (const Vec3& p : {a, b, c}) fmt::format_to(line, "vertex {} {} {}\n", p.x, p.y, p.z);
            fmt::format_to(line, "endloop\nendfacet\n");
        }
        if (ascii) fmt::format_to(line, "endsolid {}\n", name);
    }
    if (!ascii) {
        if (count > UINT32_MAX) throw std::length_error("more triangles than binary STL holds");
        const auto n = static_cast<uint32_t>(count);
        std::memcpy(out.data() + countAt, &n, 4);
    }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace meshx
