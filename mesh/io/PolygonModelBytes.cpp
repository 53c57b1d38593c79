#include "mesh/io/PolygonModelBytes.h"
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace meshx {
namespace {

class Out {
public:
    template <class T> void Value(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <class T> void Array(const std::vector<T>& values) {
        Value(static_cast<std::uint64_t>(values.size()));
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    void Text(const std::string& text) {
        Value(static_cast<std::uint64_t>(text.size()));
        bytes += text;
    }
    std::string bytes;
};

class In {
public:
    explicit In(std::string_view b) : rest(b) {}
    template <class T> T Value() {
        T value;
        Take(&value, sizeof value);
        return value;
    }
    template <class T> std::vector<T> Array() {
        const std::uint64_t n = Length(sizeof(T));
        std::vector<T> values(static_cast<size_t>(n));
        Take(values.data(), static_cast<size_t>(n) * sizeof(T));
        return values;
    }
    std::string Text() {
        const std::uint64_t n = Length(1);
        std::string text(rest.substr(0, static_cast<size_t>(n)));
        rest.remove_prefix(static_cast<size_t>(n));
        return text;
    }
    /// A count of items of `size` bytes each, checked against what is left.
    std::uint64_t Length(size_t size) {
        const auto n = Value<std::uint64_t>();
        if (n > rest.size() / size) throw std::runtime_error("a length runs past the end of the model's bytes");
        return n;
    }
    bool AtEnd() const { return rest.empty(); }

private:
    void Take(void* to, size_t n) {
        if (n > rest.size()) throw std::runtime_error("the model's bytes end early");
        if (n > 0) std::memcpy(to, rest.data(), n);
        rest.remove_prefix(n);
    }
    std::string_view rest;
};

}  // namespace

std::string PolygonModelToBytes(const PolygonModel& model) {
    Out out;
    out.Text(model.name);
    out.Array(model.positions);
    out.Array(model.normals);
    out.Array(model.uvs);
    out.Array(model.colors);
    out.Value(static_cast<std::uint64_t>(model.submeshes.size()));
    for (const Submesh& s : model.submeshes) {
        out.Array(s.faces.Offsets());
        out.Array(s.faces.Items());
    }
    out.Text(model.names.materialLibrary);
    out.Value(static_cast<std::uint64_t>(model.names.materials.size()));
    for (const std::string& m : model.names.materials) out.Text(m);
    out.Value(static_cast<std::uint64_t>(model.names.groups.size()));
    for (const FaceGroup& g : model.names.groups) {
        out.Value(g.submesh), out.Value(g.firstFace), out.Value(g.faceCount);
        out.Text(g.object), out.Text(g.group);
    }
    out.Value(static_cast<std::uint64_t>(model.notCarried.size()));
    for (const std::string& what : model.notCarried) out.Text(what);
    out.Value(static_cast<std::uint64_t>(model.looks.size()));
    for (const MaterialLook& look : model.looks) {
        out.Text(look.name);
        out.Value(look.baseColor);
        out.Text(look.imageFile), out.Text(look.imageBytes), out.Text(look.imageMimeType);
    }
    return std::move(out.bytes);
}

PolygonModel PolygonModelFromBytes(std::string_view bytes) {
    In in(bytes);
    PolygonModel model;
    model.name = in.Text();
    model.positions = in.Array<Vec3>();
    model.normals = in.Array<Vec3>();
    model.uvs = in.Array<Vec2>();
    model.colors = in.Array<Vec4>();
    const size_t vertices = model.positions.size();
    auto fits = [vertices](size_t n) { return n == 0 || n == vertices; };
    if (!fits(model.normals.size()) || !fits(model.uvs.size()) || !fits(model.colors.size()))
        throw std::runtime_error("the model's attributes differ in count");
    // Each submesh takes at least its two lengths.
    const std::uint64_t submeshes = in.Length(16);
    for (std::uint64_t s = 0; s < submeshes; ++s) {
        std::vector<std::int32_t> offsets = in.Array<std::int32_t>();
        std::vector<std::int32_t> items = in.Array<std::int32_t>();
        if (offsets.empty() || offsets.front() != 0 || static_cast<size_t>(offsets.back()) != items.size())
            throw std::runtime_error("a submesh's face offsets do not span its corners");
        for (size_t f = 1; f < offsets.size(); ++f)
            if (std::int64_t{offsets[f]} < std::int64_t{offsets[f - 1]} + 3) throw std::runtime_error("a face has fewer than three corners");
        for (std::int32_t v : items)
            if (v < 0 || static_cast<size_t>(v) >= vertices) throw std::runtime_error("a face uses a vertex that does not exist");
        model.submeshes.push_back({RaggedArray<std::int32_t>::FromParts(std::move(offsets), std::move(items))});
    }
    model.names.materialLibrary = in.Text();
    const std::uint64_t materials = in.Length(8);
    for (std::uint64_t m = 0; m < materials; ++m) model.names.materials.push_back(in.Text());
    const std::uint64_t groups = in.Length(28);
    for (std::uint64_t g = 0; g < groups; ++g) {
        FaceGroup group;
        group.submesh = in.Value<std::int32_t>();
        group.firstFace = in.Value<std::int32_t>();
        group.faceCount = in.Value<std::int32_t>();
        group.object = in.Text();
        group.group = in.Text();
        const bool inside = group.submesh >= 0 && static_cast<size_t>(group.submesh) < model.submeshes.size() &&
                            group.firstFace >= 0 && group.faceCount >= 0 &&
                            std::int64_t{group.firstFace} + group.faceCount <=
                                model.submeshes[static_cast<size_t>(group.submesh)].faces.Count();
        if (!inside) throw std::runtime_error("a named face run lies outside its submesh");
        model.names.groups.push_back(std::move(group));
    }
    const std::uint64_t notCarried = in.Length(8);
    for (std::uint64_t i = 0; i < notCarried; ++i) model.notCarried.push_back(in.Text());
    // Each look takes at least its four lengths and its colour.
    const std::uint64_t looks = in.Length(48);
    for (std::uint64_t i = 0; i < looks; ++i) {
        MaterialLook look;
        look.name = in.Text();
        look.baseColor = in.Value<Vec4>();
        look.imageFile = in.Text(), look.imageBytes = in.Text(), look.imageMimeType = in.Text();
        model.looks.push_back(std::move(look));
    }
    if (!in.AtEnd()) throw std::runtime_error("the model's bytes run on past its end");
    return model;
}

}  // namespace meshx
