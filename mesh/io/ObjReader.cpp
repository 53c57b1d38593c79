#include "mesh/io/ObjReader.h"
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include "mesh/io/FileError.h"

namespace meshx {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

/// Splits one statement into whitespace-separated tokens, in place.
class Tokens {
public:
    explicit Tokens(std::string_view line) : rest(line) {}
    std::optional<std::string_view> Next() {
        size_t b = 0;
        while (b < rest.size() && IsSpace(rest[b])) ++b;
        if (b == rest.size()) return std::nullopt;
        size_t e = b;
        while (e < rest.size() && !IsSpace(rest[e])) ++e;
        std::string_view token = rest.substr(b, e - b);
        rest = rest.substr(e);
        return token;
    }

private:
    std::string_view rest;
};

/// One corner of an `f` statement, as 0-based element indices; -1 where the corner has no vt or vn.
struct Corner {
    int32_t v = -1, vt = -1, vn = -1;
};

class ObjParser {
public:
    ObjParser(const std::string& file, std::string meshName) : fileName(file) { model.name = std::move(meshName); }

    ObjModel Parse(std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber;
            Statement(text.substr(start, end - start));
            start = end + 1;
        }
        Finish();
        return std::move(model);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw FileError(fileName, lineNumber, what); }

    void Statement(std::string_view line) {
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        Tokens tokens(line);
        std::optional<std::string_view> keyword = tokens.Next();
        if (!keyword) return;
        if (*keyword == "v") {
            Vec3 p;
            p.x = Number(tokens, "v needs three coordinates");
            p.y = Number(tokens, "v needs three coordinates");
            p.z = Number(tokens, "v needs three coordinates");
            positionsRead.push_back(p);
            firstVertexAt.push_back(-1);
        } else if (*keyword == "vt") {
            Vec2 t;
            t.x = Number(tokens, "vt needs a coordinate");
            std::optional<std::string_view> v = tokens.Next();
            t.y = v ? ToFloat(*v) : 0.0f;
            uvsRead.push_back(t);
        } else if (*keyword == "vn") {
            Vec3 n;
            n.x = Number(tokens, "vn needs three coordinates");
            n.y = Number(tokens, "vn needs three coordinates");
            n.z = Number(tokens, "vn needs three coordinates");
            normalsRead.push_back(n);
        } else if (*keyword == "f") {
            FaceStatement(tokens);
        } else if (*keyword == "usemtl") {
            std::optional<std::string_view> name = tokens.Next();
            material = std::string(name ? *name : std::string_view{});
        }
    }

    float Number(Tokens& tokens, const char* whenMissing) {
        std::optional<std::string_view> token = tokens.Next();
        if (!token) Fail(whenMissing);
        return ToFloat(*token);
    }

    float ToFloat(std::string_view token) const {
        std::string_view digits = token;
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        float value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ptr != digits.data() + digits.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            Fail("bad number '" + std::string(token) + "'");
        // from_chars leaves the value alone when it overflows or underflows; strtof rounds it to infinity
        // or towards zero, as a float literal would.
        if (ec == std::errc::result_out_of_range) value = std::strtof(std::string(digits).c_str(), nullptr);
        return value;
    }

    /// Resolves a 1-based or negative (counting back from the last read) index to a 0-based one.
    int32_t Index(std::string_view token, size_t count, const char* kind) const {
        long long value = 0;
        auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || ptr != token.data() + token.size() || ec != std::errc())
            Fail(std::string("bad ") + kind + " index '" + std::string(token) + "'");
        long long resolved = value < 0 ? static_cast<long long>(count) + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= static_cast<long long>(count))
            Fail(std::string(kind) + " index " + std::string(token) + " is out of range (" + std::to_string(count) +
                 " read so far)");
        return static_cast<int32_t>(resolved);
    }

    Corner ParseCorner(std::string_view token) const {
        Corner c;
        size_t slash1 = token.find('/');
        c.v = Index(token.substr(0, slash1), positionsRead.size(), "position");
        if (slash1 == std::string_view::npos) return c;
        std::string_view rest = token.substr(slash1 + 1);
        size_t slash2 = rest.find('/');
        std::string_view vt = rest.substr(0, slash2);
        if (!vt.empty()) c.vt = Index(vt, uvsRead.size(), "texture coordinate");
        if (slash2 == std::string_view::npos) return c;
        std::string_view vn = rest.substr(slash2 + 1);
        if (vn.find('/') != std::string_view::npos) Fail("bad face corner '" + std::string(token) + "'");
        if (!vn.empty()) c.vn = Index(vn, normalsRead.size(), "normal");
        return c;
    }

    void FaceStatement(Tokens& tokens) {
        corners.clear();
        while (std::optional<std::string_view> token = tokens.Next()) corners.push_back(ParseCorner(*token));
        if (corners.size() < 3) Fail("a face needs at least three vertices");
        if (model.submeshes.empty() || material != submeshMaterial) {
            model.submeshes.emplace_back();
            submeshMaterial = material;
        }
        face.clear();
        for (const Corner& c : corners) {
            face.push_back(VertexOf(c));
            allHaveUv = allHaveUv && c.vt >= 0;
            allHaveNormal = allHaveNormal && c.vn >= 0;
        }
        model.submeshes.back().faces.Add(std::span<const int32_t>(face));
    }

    /// The mesh vertex of a corner triple, made on its first appearance. Triples are chained per
    /// position index, which keeps the lookup short without hashing.
    int32_t VertexOf(const Corner& c) {
        int32_t* link = &firstVertexAt[c.v];
        while (*link >= 0) {
            const Corner& known = triples[*link];
            if (known.vt == c.vt && known.vn == c.vn) return *link;
            link = &nextAtSamePosition[*link];
        }
        int32_t vertex = static_cast<int32_t>(triples.size());
        *link = vertex;
        triples.push_back(c);
        nextAtSamePosition.push_back(-1);
        return vertex;
    }

    void Finish() {
        model.positions.reserve(triples.size());
        for (const Corner& c : triples) model.positions.push_back(positionsRead[c.v]);
        if (allHaveNormal && !triples.empty()) {
            model.normals.reserve(triples.size());
            for (const Corner& c : triples) model.normals.push_back(normalsRead[c.vn]);
        }
        if (allHaveUv && !triples.empty()) {
            model.uvs.reserve(triples.size());
            for (const Corner& c : triples) model.uvs.push_back(uvsRead[c.vt]);
        }
    }

    const std::string& fileName;
    int lineNumber = 0;
    ObjModel model;
    std::vector<Vec3> positionsRead;
    std::vector<Vec2> uvsRead;
    std::vector<Vec3> normalsRead;
    std::vector<int32_t> firstVertexAt;       // per position read: first mesh vertex using it, or -1
    std::vector<int32_t> nextAtSamePosition;  // per mesh vertex: next vertex with the same v, or -1
    std::vector<Corner> triples;              // per mesh vertex: its corner triple
    std::vector<Corner> corners;              // the face being read
    std::vector<int32_t> face;                // its mesh vertices
    std::optional<std::string> material;
    std::optional<std::string> submeshMaterial;
    bool allHaveUv = true;
    bool allHaveNormal = true;
};

}  // namespace

ObjModel ParseObj(std::string_view text, const std::string& fileName, std::string meshName) {
    return ObjParser(fileName, std::move(meshName)).Parse(text);
}

ObjModel ReadObjFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, 0, "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw FileError(path, 0, "cannot read the file");
    return ParseObj(text.str(), path, std::filesystem::path(path).stem().string());
}

MeshX ObjToMeshX(const ObjModel& model) {
    MeshX mesh;
    mesh.name = model.name;
    mesh.content = VertexContent::pos;
    WeldedPositions welded = MeshX::WeldPositions(model.positions);
    mesh.positions = std::move(welded.positions);
    mesh.posIndices = std::move(welded.posIndices);
    if (!model.normals.empty()) {
        mesh.content = mesh.content | VertexContent::normal;
        mesh.normals = model.normals;
    }
    if (!model.uvs.empty()) {
        mesh.content = mesh.content | VertexContent::uv0;
        mesh.uvs0 = model.uvs;
    }
    mesh.submeshes = model.submeshes;
    return mesh;
}

MeshX ObjToMeshXViaTriangles(const ObjModel& model) {
    TriangleMeshArrays triangles;
    triangles.name = model.name;
    triangles.positions = model.positions;
    if (!model.normals.empty()) triangles.normals = model.normals;
    if (!model.uvs.empty()) triangles.uvs[0] = model.uvs;
    triangles.submeshes.reserve(model.submeshes.size());
    for (const Submesh& s : model.submeshes) triangles.submeshes.push_back(MeshX::FacesToTriangles(s.faces));
    return MeshX(triangles);
}

}  // namespace meshx
