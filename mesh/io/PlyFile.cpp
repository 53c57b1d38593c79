#include "mesh/io/PlyFile.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <fmt/format.h>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/TextCursor.h"

namespace meshx {
namespace {

enum class Encoding { ascii, little, big };

/// A scalar type of the format, with its size in bytes (0 for an unknown name).
struct ScalarType {
    size_t bytes = 0;
    bool isFloat = false;
    bool isSigned = false;
};

// Both sets of type names are accepted. An unknown name gives a size of 0, which the header
// parsing must reject: Value would otherwise take no bytes for it.
ScalarType TypeNamed(std::string_view n) {
    if (n == "char" || n == "int8") return {1, false, true};
    if (n == "uchar" || n == "uint8") return {1, false, false};
    if (n == "short" || n == "int16") return {2, false, true};
    if (n == "ushort" || n == "uint16") return {2, false, false};
    if (n == "int" || n == "int32") return {4, false, true};
    if (n == "uint" || n == "uint32") return {4, false, false};
    if (n == "float" || n == "float32") return {4, true, true};
    if (n == "double" || n == "float64") return {8, true, true};
    return {};
}

struct Property {
    std::string name;
    ScalarType type;
    std::optional<ScalarType> countType;  ///< set for a list
};

struct Element {
    std::string name;
    std::int64_t count = 0;
    std::vector<Property> properties;
};

/// Reads the data section value by value, in either encoding.
class DataReader {
public:
    // `data` and `f` are kept as a view and a reference, so what they refer to must outlive the
    // reader. `headerLines` shifts the line numbers in text mode to count from the top of the
    // file.
    DataReader(std::string_view data, Encoding e, const std::string& f, int headerLines)
        : bytes(data), encoding(e), file(f), text(data, f, 0), lineOffset(headerLines) {}

    // Text records stand on a line each; binary records follow one another with nothing between
    // them, so there is nothing to do.
    void StartRecord() {
        if (encoding == Encoding::ascii && !text.NextLine()) Fail("the file ends early");
    }

    double Value(const ScalarType& type) {
        if (encoding == Encoding::ascii) {
            std::string_view token = text.Required("value");
            double v = 0;
            const std::string s(token);
            char* end = nullptr;
            v = std::strtod(s.c_str(), &end);
            if (end != s.c_str() + s.size()) Fail("bad number '" + Quoted(s) + "'");
            return v;
        }
        if (bytes.size() - at < type.bytes) Fail("the file ends early");
        unsigned char raw[8];
        std::memcpy(raw, bytes.data() + at, type.bytes);
        at += type.bytes;
        if ((encoding == Encoding::big) != (std::endian::native == std::endian::big))
            for (size_t i = 0; i < type.bytes / 2; ++i) std::swap(raw[i], raw[type.bytes - 1 - i]);
        auto as = [&raw](auto v) {
            std::memcpy(&v, raw, sizeof v);
            return static_cast<double>(v);
        };
        if (type.isFloat) return type.bytes == 4 ? as(float{}) : as(double{});
        switch (type.bytes) {
            case 1: return type.isSigned ? as(std::int8_t{}) : as(std::uint8_t{});
            case 2: return type.isSigned ? as(std::int16_t{}) : as(std::uint16_t{});
            default: return type.isSigned ? as(std::int32_t{}) : as(std::uint32_t{});
        }
    }

    /// Bytes left in a binary body, the bound for any count read from it.
    size_t BytesLeft() const { return encoding == Encoding::ascii ? bytes.size() : bytes.size() - at; }

    // Text faults name a line of the file. A binary body has no lines, so the byte offset goes
    // into the message and the line is 0.
    [[noreturn]] void Fail(const std::string& what) const {
        if (encoding == Encoding::ascii) throw FileError(file, lineOffset + text.line(), what);
        throw FileError(file, 0, "byte " + std::to_string(at) + " of the data: " + what);
    }

private:
    std::string_view bytes;
    Encoding encoding;
    const std::string& file;
    TextCursor text;
    size_t at = 0;
    int lineOffset;
};

}  // namespace

PolygonModel ParsePly(std::string_view bytes, const std::string& fileName, std::string meshName) {
    PolygonModel model;
    model.name = std::move(meshName);
    const size_t headerEnd = bytes.find("end_header");
    if (bytes.compare(0, 3, "ply") != 0 || headerEnd == std::string_view::npos)
        throw FileError(fileName, 0, "not a PLY file (no ply header)");
    size_t dataStart = bytes.find('\n', headerEnd);
    dataStart = dataStart == std::string_view::npos ? bytes.size() : dataStart + 1;
    const std::string_view header = bytes.substr(0, headerEnd);
    RequireText(header, fileName);
    TextCursor in(header, fileName, 0);
    std::optional<Encoding> encoding;
    std::vector<Element> elements;
    const auto limit = static_cast<std::int64_t>(std::numeric_limits<int32_t>::max());
    in.NextLine();
    while (in.NextLine()) {
        const std::string_view keyword = in.Token();
        if (keyword == "format") {
            const std::string_view name = in.Required("format");
            if (name == "ascii") encoding = Encoding::ascii;
            else if (name == "binary_little_endian") encoding = Encoding::little;
            else if (name == "binary_big_endian") encoding = Encoding::big;
            else in.Fail("unknown format '" + Quoted(name) + "'");
        } else if (keyword == "element") {
            Element e;
            e.name = std::string(in.Required("element name"));
            e.count = in.Count("element count", limit);
            // Each record takes at least a byte (or a line), so a count beyond the bytes left is a lie.
            if (static_cast<size_t>(e.count) > bytes.size() - dataStart)
                in.Fail("element " + e.name + " claims " + std::to_string(e.count) + " records");
            elements.push_back(std::move(e));
        } else if (keyword == "property") {
            if (elements.empty()) in.Fail("property before any element");
            Property p;
            std::string_view type = in.Required("property type");
            if (type == "list") {
                const ScalarType count = TypeNamed(in.Required("list count type"));
                if (count.bytes == 0 || count.isFloat) in.Fail("bad list count type");
                p.countType = count;
                type = in.Required("list item type");
            }
            p.type = TypeNamed(type);
            if (p.type.bytes == 0) in.Fail("unknown property type '" + Quoted(type) + "'");
            p.name = std::string(in.Required("property name"));
            elements.back().properties.push_back(std::move(p));
        }
        // Other lines (comment, obj_info, and the free text some exporters write) say nothing about the data.
    }
    if (!encoding) throw FileError(fileName, 0, "the PLY header has no format line");

    const auto headerLines = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataStart), '\n'));
    DataReader data(bytes.substr(dataStart), *encoding, fileName, headerLines);
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;
    bool hasNormals = false, hasUvs = false, hasColors = false;
    model.submeshes.emplace_back();
    model.names.materials.emplace_back();
    std::vector<int32_t> face;
    std::int64_t vertexCount = -1;
    for (const Element& e : elements) {
        const bool isVertex = e.name == "vertex", isFace = e.name == "face", isEdge = e.name == "edge";
        auto slot = [&](std::initializer_list<const char*> names) {
            for (size_t i = 0; i < e.properties.size(); ++i)
                for (const char* n : names)
                    if (e.properties[i].name == n && !e.properties[i].countType) return static_cast<int>(i);
            return -1;
        };
        const int x = slot({"x"}), y = slot({"y"}), z = slot({"z"});
        const int nx = slot({"nx"}), ny = slot({"ny"}), nz = slot({"nz"});
        const int s = slot({"s", "u", "texture_u"}), t = slot({"t", "v", "texture_v"});
        const int red = slot({"red", "diffuse_red"}), green = slot({"green", "diffuse_green"});
        const int blue = slot({"blue", "diffuse_blue"}), alpha = slot({"alpha", "diffuse_alpha"});
        const int end1 = slot({"vertex1"}), end2 = slot({"vertex2"}), crease = slot({"crease"});
        int indexList = -1;
        for (size_t i = 0; i < e.properties.size(); ++i)
            if (e.properties[i].countType &&
                (e.properties[i].name == "vertex_indices" || e.properties[i].name == "vertex_index"))
                indexList = static_cast<int>(i);
        if (isVertex) {
            if (x < 0 || y < 0 || z < 0) data.Fail("the vertex element lacks x, y or z");
            vertexCount = e.count;
            hasNormals = nx >= 0 && ny >= 0 && nz >= 0;
            hasUvs = s >= 0 && t >= 0;
            hasColors = red >= 0 && green >= 0 && blue >= 0;
            model.positions.reserve(static_cast<size_t>(e.count));
        }
        if (isFace && vertexCount < 0) data.Fail("faces come before the vertices");
        if (isEdge && crease >= 0 && (end1 < 0 || end2 < 0)) data.Fail("the edge element lacks vertex1 or vertex2");
        if (isEdge && crease >= 0 && vertexCount < 0) data.Fail("edges come before the vertices");
        if (isFace && indexList < 0) data.Fail("the face element has no vertex_indices");
        std::vector<double> values(e.properties.size());
        for (std::int64_t r = 0; r < e.count; ++r) {
            data.StartRecord();
            face.clear();
            for (size_t i = 0; i < e.properties.size(); ++i) {
                const Property& p = e.properties[i];
                if (!p.countType) {
                    values[i] = data.Value(p.type);
                    continue;
                }
                const double n = data.Value(*p.countType);
                if (n < 0 || n > static_cast<double>(data.BytesLeft())) data.Fail("bad list length");
                for (int64_t k = 0; k < static_cast<int64_t>(n); ++k) {
                    const double v = data.Value(p.type);
                    if (isFace && static_cast<int>(i) == indexList) {
                        if (!(v >= 0 && v < static_cast<double>(vertexCount)) || v != std::floor(v))
                            data.Fail("face " + std::to_string(r) + " uses vertex " + fmt::format("{}", v) + " of " +
                                      std::to_string(vertexCount));
                        face.push_back(static_cast<int32_t>(v));
                    }
                }
            }
            if (isVertex) {
                auto coordinate = [&](int i) {
                    const auto f = static_cast<float>(values[static_cast<size_t>(i)]);
                    if (!std::isfinite(f)) data.Fail("vertex " + std::to_string(r) + ": coordinate is not finite");
                    return f;
                };
                model.positions.push_back({coordinate(x), coordinate(y), coordinate(z)});
                if (hasNormals) normals.push_back({coordinate(nx), coordinate(ny), coordinate(nz)});
                if (hasUvs) uvs.push_back({coordinate(s), coordinate(t)});
                if (hasColors) {
                    // Integer channels run from 0 to their largest value, float channels from 0 to 1.
                    auto channel = [&](int i) {
                        if (i < 0) return 1.0f;
                        const ScalarType& type = e.properties[static_cast<size_t>(i)].type;
                        const double full = type.isFloat ? 1.0 : std::ldexp(1.0, static_cast<int>(8 * type.bytes - type.isSigned)) - 1;
                        return static_cast<float>(values[static_cast<size_t>(i)] / full);
                    };
                    colors.push_back({channel(red), channel(green), channel(blue), channel(alpha)});
                }
            } else if (isFace) {
                if (face.size() < 3) data.Fail("face " + std::to_string(r) + " needs at least three vertices");
                model.submeshes[0].faces.Add(std::span<const int32_t>(face));
            } else if (isEdge && crease >= 0) {
                auto end = [&](int i) {
                    const double v = values[static_cast<size_t>(i)];
                    if (!(v >= 0 && v < static_cast<double>(vertexCount)) || v != std::floor(v))
                        data.Fail("edge " + std::to_string(r) + " uses vertex " + fmt::format("{}", v) + " of " +
                                  std::to_string(vertexCount));
                    return static_cast<int32_t>(v);
                };
                const auto sharpness = static_cast<float>(values[static_cast<size_t>(crease)]);
                if (std::isnan(sharpness)) data.Fail("edge " + std::to_string(r) + ": crease is not a number");
                if (sharpness > 0) model.creases.push_back({end(end1), end(end2), sharpness});
            }
        }
    }
    if (hasNormals) model.normals = std::move(normals);
    if (hasUvs) model.uvs = std::move(uvs);
    if (hasColors) model.colors = std::move(colors);
    return model;
}

PolygonModel ReadPlyFile(const std::string& path) {
    return ParsePly(ReadFileBytes(path), path, std::filesystem::path(path).stem().string());
}

void WritePly(const MeshX& mesh, std::ostream& stream) {
    const bool hasUv = VertexContentMethods::HasUV0(mesh.content);
    const bool hasNormal = VertexContentMethods::HasNormal(mesh.content);
    const bool hasColor = VertexContentMethods::HasColor(mesh.content);
    const std::vector<int32_t>& posIndices = *mesh.posIndices;
    const int64_t faceCount = mesh.faceCount();
    fmt::memory_buffer out;
    auto line = std::back_inserter(out);
    fmt::format_to(line, "ply\nformat binary_little_endian 1.0\ncomment meshx {}\nelement vertex {}\n"
                         "property float x\nproperty float y\nproperty float z\n",
                   mesh.name, posIndices.size());
    if (hasNormal) fmt::format_to(line, "property float nx\nproperty float ny\nproperty float nz\n");
    if (hasUv) fmt::format_to(line, "property float s\nproperty float t\n");
    if (hasColor) fmt::format_to(line, "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n");
    fmt::format_to(line, "element face {}\nproperty list int int vertex_indices\n", faceCount);
    // A crease joins positions; the file names a vertex at each, the first. A position that no vertex
    // uses has no edge to carry.
    std::vector<Crease> edges;
    if (!mesh.creases.empty()) {
        std::vector<int32_t> vertexAt(mesh.positions.size(), -1);
        for (size_t v = posIndices.size(); v-- > 0;) vertexAt[static_cast<size_t>(posIndices[v])] = static_cast<int32_t>(v);
        for (const Crease& c : mesh.creases) {
            const int32_t a = vertexAt.at(static_cast<size_t>(c.a)), b = vertexAt.at(static_cast<size_t>(c.b));
            if (a >= 0 && b >= 0) edges.push_back({a, b, c.sharpness});
        }
    }
    if (!edges.empty())
        fmt::format_to(line, "element edge {}\nproperty int vertex1\nproperty int vertex2\nproperty float crease\n",
                       edges.size());
    fmt::format_to(line, "end_header\n");
    auto put = [&out](auto value) {
        static_assert(std::endian::native == std::endian::little, "the writer stores native little-endian values");
        const auto* p = reinterpret_cast<const char*>(&value);
        out.append(p, p + sizeof value);
    };
    for (size_t v = 0; v < posIndices.size(); ++v) {
        const int32_t p = posIndices[v];
        const Vec3 position = mesh.positions[p];
        put(position.x), put(position.y), put(position.z);
        if (hasNormal) {
            const Vec3 n = mesh.normals[mesh.normalPerPosition ? static_cast<size_t>(p) : v];
            put(n.x), put(n.y), put(n.z);
        }
        if (hasUv) put(mesh.uvs0[v].x), put(mesh.uvs0[v].y);
        if (hasColor) {
            const Vec4 c = mesh.colors[v];
            for (float channel : {c.x, c.y, c.z, c.w})
                put(static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
        }
    }
    for (const Submesh& s : mesh.submeshes)
        for (int32_t f = 0; f < s.faces.Count(); ++f) {
            put(s.faces.Length(f));
            for (int32_t v : s.faces[f]) put(v);
        }
    for (const Crease& c : edges) put(c.a), put(c.b), put(c.sharpness);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace meshx
