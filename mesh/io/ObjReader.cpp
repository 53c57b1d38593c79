#include "mesh/io/ObjReader.h"
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include "mesh/io/FileError.h"
#include "mesh/io/FileBytes.h"
#include "mesh/io/TextCursor.h"

namespace meshx {
namespace {

// Carriage return counts as a space, so lines ending in CR LF parse like those ending in LF.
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

    PolygonModel Parse(std::string_view text) {
        RequireText(text, fileName);
        size_t start = 0;
        std::string joined;  // a statement continued over lines ending in a backslash
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber;
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty() && line.back() == '\\' && start <= text.size()) {
                joined.append(line.substr(0, line.size() - 1)).push_back(' ');
                continue;
            }
            if (joined.empty()) {
                Statement(line);
                continue;
            }
            joined.append(line);
            Statement(joined);
            joined.clear();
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
            RequireFinite({p.x, p.y, p.z});
            positionsRead.push_back(p);
            // Three more numbers are a colour; one more is a weight, which is not kept.
            std::array<float, 3> extra{};
            size_t extras = 0;
            for (; std::optional<std::string_view> token = tokens.Next(); ++extras)
                if (extras < extra.size()) extra[extras] = ToFloat(*token);
            if (extras == 3) {
                RequireFinite({extra[0], extra[1], extra[2]});
                colorsRead.push_back({extra[0], extra[1], extra[2], 1.0f});
            }
            firstVertexAt.push_back(-1);
        } else if (*keyword == "vt") {
            Vec2 t;
            t.x = Number(tokens, "vt needs a coordinate");
            std::optional<std::string_view> v = tokens.Next();
            t.y = v ? ToFloat(*v) : 0.0f;
            RequireFinite({t.x, t.y});
            uvsRead.push_back(t);
        } else if (*keyword == "vn") {
            Vec3 n;
            n.x = Number(tokens, "vn needs three coordinates");
            n.y = Number(tokens, "vn needs three coordinates");
            n.z = Number(tokens, "vn needs three coordinates");
            RequireFinite({n.x, n.y, n.z});
            normalsRead.push_back(n);
        } else if (*keyword == "f") {
            FaceStatement(tokens);
        } else if (*keyword == "usemtl") {
            std::optional<std::string_view> name = tokens.Next();
            material = std::string(name ? *name : std::string_view{});
        } else if (*keyword == "mtllib") {
            if (model.names.materialLibrary.empty()) model.names.materialLibrary = Rest(tokens);
        } else if (*keyword == "o") {
            object = Rest(tokens);
        } else if (*keyword == "g") {
            group = Rest(tokens);
        }
    }

    /// The remaining tokens joined by single spaces.
    static std::string Rest(Tokens& tokens) {
        std::string joined;
        while (std::optional<std::string_view> token = tokens.Next()) {
            if (!joined.empty()) joined += ' ';
            joined += *token;
        }
        return joined;
    }

    // A sum of coordinates is finite exactly when each of them is.
    // Each on its own: the sum of large finite coordinates can overflow.
    void RequireFinite(std::initializer_list<float> coordinates) const {
        for (float c : coordinates)
            if (!std::isfinite(c)) Fail("coordinate is not finite");
    }

    float Number(Tokens& tokens, const char* whenMissing) {
        std::optional<std::string_view> token = tokens.Next();
        if (!token) Fail(whenMissing);
        return ToFloat(*token);
    }

    float ToFloat(std::string_view token) const {
        std::optional<float> value = ParseFloat(token);
        if (!value) Fail("bad number '" + Quoted(token) + "'");
        return *value;
    }

    /// Resolves a 1-based or negative (counting back from the last read) index to a 0-based one.
    int32_t Index(std::string_view token, size_t count, const char* kind) const {
        long long value = 0;
        auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || ptr != token.data() + token.size() || ec != std::errc())
            Fail(std::string("bad ") + kind + " index '" + Quoted(token) + "'");
        long long resolved = value < 0 ? static_cast<long long>(count) + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= static_cast<long long>(count))
            Fail(std::string(kind) + " index " + Quoted(token) + " is out of range (" + std::to_string(count) +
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
        if (vn.find('/') != std::string_view::npos) Fail("bad face corner '" + Quoted(token) + "'");
        if (!vn.empty()) c.vn = Index(vn, normalsRead.size(), "normal");
        return c;
    }

    void FaceStatement(Tokens& tokens) {
        corners.clear();
        while (std::optional<std::string_view> token = tokens.Next()) corners.push_back(ParseCorner(*token));
        if (corners.size() < 3) Fail("a face needs at least three vertices");
        // A submesh opens at a face, not at `usemtl`, so materials without faces leave no empty
        // submesh. Faces under materials A, B, A give three submeshes: an earlier one is not
        // reopened. `materials` grows along with `submeshes`, keeping one name for each.
        if (model.submeshes.empty() || material != submeshMaterial) {
            model.submeshes.emplace_back();
            model.names.materials.push_back(material.value_or(std::string()));
            submeshMaterial = material;
        }
        // Must run after the submesh is opened and before the face is added, as NameFace takes the
        // current face count for the index of the new face.
        NameFace();
        face.clear();
        for (const Corner& c : corners) {
            face.push_back(VertexOf(c));
            // One corner without the index clears the flag for good, and Finish then drops that
            // data for the whole mesh.
            allHaveUv = allHaveUv && c.vt >= 0;
            allHaveNormal = allHaveNormal && c.vn >= 0;
        }
        model.submeshes.back().faces.Add(std::span<const int32_t>(face));
    }

    /// Extends the current named run by the face being added, or starts a new one.
    void NameFace() {
        const int32_t submesh = static_cast<int32_t>(model.submeshes.size()) - 1;
        const int32_t faceIndex = model.submeshes.back().faces.Count();
        std::vector<FaceGroup>& groups = model.names.groups;
        if (!groups.empty()) {
            FaceGroup& last = groups.back();
            // A gap ends a run: if faces 0 and 1 share a name, face 2 has none and face 3 has the
            // name again, 0 + 2 differs from 3 and a second run starts.
            if (last.submesh == submesh && last.firstFace + last.faceCount == faceIndex && last.object == object &&
                last.group == group) {
                ++last.faceCount;
                return;
            }
        }
        if (!object.empty() || !group.empty()) groups.push_back({submesh, faceIndex, 1, object, group});
    }

    /// The mesh vertex of a corner triple, made on its first appearance. Triples are chained per
    /// position index, which keeps the lookup short without hashing.
    int32_t VertexOf(const Corner& c) {
        // `link` points at the slot that would hold the next vertex: first the head for the
        // position, then the `nextAtSamePosition` entry of each vertex passed. If corner 1/1 made
        // vertex 0 and 1/2 comes as the fourth distinct corner, the walk passes vertex 0, finds -1
        // in its entry and stores 3 there.
        int32_t* link = &firstVertexAt[c.v];
        while (*link >= 0) {
            const Corner& known = triples[*link];
            if (known.vt == c.vt && known.vn == c.vn) return *link;
            link = &nextAtSamePosition[*link];
        }
        int32_t vertex = static_cast<int32_t>(triples.size());
        *link = vertex;
        triples.push_back(c);
        // Has to follow the write through `link`, which may point into this very vector; growing
        // it can move its storage.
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
        if (colorsRead.size() == positionsRead.size() && !triples.empty()) {
            model.colors.reserve(triples.size());
            for (const Corner& c : triples) model.colors.push_back(colorsRead[c.v]);
        }
        if (allHaveUv && !triples.empty()) {
            model.uvs.reserve(triples.size());
            for (const Corner& c : triples) model.uvs.push_back(uvsRead[c.vt]);
        }
    }

    const std::string& fileName;
    int lineNumber = 0;
    PolygonModel model;
    std::vector<Vec3> positionsRead;
    std::vector<Vec2> uvsRead;
    std::vector<Vec3> normalsRead;
    std::vector<Vec4> colorsRead;  // per `v` that has one; kept when every `v` does
    std::vector<int32_t> firstVertexAt;       // per position read: first mesh vertex using it, or -1
    std::vector<int32_t> nextAtSamePosition;  // per mesh vertex: next vertex with the same v, or -1
    std::vector<Corner> triples;              // per mesh vertex: its corner triple
    std::vector<Corner> corners;              // the face being read
    std::vector<int32_t> face;                // its mesh vertices
    std::optional<std::string> material;
    // The value of `material` when the newest submesh was opened.
    std::optional<std::string> submeshMaterial;
    std::string object;  // the o name in force
    std::string group;   // the g name in force
    bool allHaveUv = true;
    bool allHaveNormal = true;
};

}  // namespace

PolygonModel ParseObj(std::string_view text, const std::string& fileName, std::string meshName) {
    return ObjParser(fileName, std::move(meshName)).Parse(text);
}

PolygonModel ReadObjFile(const std::string& path) {
    return ParseObj(ReadFileBytes(path), path, std::filesystem::path(path).stem().string());
}

}  // namespace meshx
