// A plan keeps every step's source topology and what the step found about its edges; evaluating
// runs the same attribute passes as the full call over them (the position-space ones unrolled into
// flat read lists where a step has no creases), the levels in between in arrays the plan keeps and the
// last level in the caller's.

#include "meshx/SubdivisionPlan.h"

#include "PositionGather.h"
#include "PositionNormals.h"
#include "SubdivisionPasses.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace meshx {

namespace {

using VC = VertexContentMethods;

// The attribute arrays of one level.
struct Attributes {
    std::vector<Vec3> positions, normals, tangents;
    std::array<std::vector<Vec2>, 4> uvs;
    std::vector<Vec4> colors;
};

constexpr VertexContent kUvBits[4] = {VertexContent::uv0, VertexContent::uv1, VertexContent::uv2,
                                      VertexContent::uv3};

// Sizes `a` for a level of `positions` positions and `vertices` vertices with `content`.
void Size(Attributes& a, VertexContent content, std::size_t positions, std::size_t vertices) {
    a.positions.resize(positions);
    if (VC::HasNormal(content)) a.normals.resize(positions);
    if (VC::HasTangent(content)) a.tangents.resize(vertices);
    for (std::size_t k = 0; k < 4; ++k)
        if (VC::Has(content, kUvBits[k])) a.uvs[k].resize(vertices);
    if (VC::HasColor(content)) a.colors.resize(vertices);
}

// A level's attribute arrays, read (`T` const) or written, wherever they are kept.
template <class V3, class V2, class V4>
struct Arrays {
    V3 *positions, *normals, *tangents;
    std::array<V2*, 4> uvs;
    V4* colors;
};
using Source = Arrays<const Vec3, const Vec2, const Vec4>;
using Target = Arrays<Vec3, Vec2, Vec4>;

template <class A, class M>
A ArraysOf(M& m) {
    return {m.positions.data(), m.normals.data(), m.tangents.data(),
            {m.uvs0.data(), m.uvs1.data(), m.uvs2.data(), m.uvs3.data()}, m.colors.data()};
}
template <class A, class L>
A LevelArrays(L& a) {
    return {a.positions.data(), a.normals.data(), a.tangents.data(),
            {a.uvs[0].data(), a.uvs[1].data(), a.uvs[2].data(), a.uvs[3].data()}, a.colors.data()};
}

// `gather`, where the step has one, stands in for the position-space passes.
template <bool Quads>
void RunPasses(const detail::Step& s, const detail::PositionGather* gather, VertexContent content,
               VertexContent wanted, const Source& src, const Target& dst, std::size_t dstPositions) {
    if (gather) {
        if (VC::HasPosition(wanted)) gather->Run<false>(src.positions, dst.positions, s.threads);
        if (VC::HasNormal(wanted)) gather->Run<true>(src.normals, dst.normals, s.threads);
    } else {
        if (VC::HasPosition(wanted)) {
            // Without positions in the content not every point is written: the full call's others are zero.
            if (!VC::HasPosition(content)) std::fill(dst.positions, dst.positions + dstPositions, Vec3{});
            detail::SmoothPositions<false, Quads>(s, src.positions, dst.positions, VC::HasPosition(content));
        }
        if (VC::HasNormal(wanted)) detail::SmoothPositions<true, Quads>(s, src.normals, dst.normals, true);
    }
    if (VC::HasTangent(wanted)) detail::SmoothVertices<Vec3, true, Quads>(s, src.tangents, dst.tangents);
    for (std::size_t k = 0; k < 4; ++k)
        if (VC::Has(wanted, kUvBits[k])) detail::SmoothVertices<Vec2, false, Quads>(s, src.uvs[k], dst.uvs[k]);
    if (VC::HasColor(wanted)) detail::SmoothVertices<Vec4, false, Quads>(s, src.colors, dst.colors);
}

// Drops a mesh's attribute arrays, keeping its topology.
void DropAttributes(MeshX& m) {
    m.positions = {};
    m.normals = {};
    m.tangents = {};
    m.uvs0 = {};
    m.uvs1 = {};
    m.uvs2 = {};
    m.uvs3 = {};
    m.colors = {};
}

}  // namespace

struct SubdivisionPlan::Levels {
    std::int32_t steps = 0;
    Options options;
    VertexContent content = VertexContent::none;
    std::size_t basePositions = 0, baseVertices = 0;
    /// Per step: its source's topology and what the step found about its edges.
    std::vector<MeshX> sources;
    std::vector<detail::StepRecord> records;
    MeshX result;
    /// The base's normals per position, where the base keeps them per vertex.
    std::vector<Vec3> baseNormals;
    /// Per step after the first: the attributes of its source.
    std::vector<Attributes> between;
    std::vector<std::size_t> positionCounts;
    /// Per step: its position-space passes unrolled, or none where the step has creases, the base no
    /// positions, or the lists cannot stand in for the passes.
    std::vector<std::unique_ptr<detail::PositionGather>> gathers;
};

SubdivisionPlan::SubdivisionPlan(const MeshX& mesh, std::int32_t steps, Options options)
    : levels(std::make_unique<Levels>()) {
    Levels& l = *levels;
    l.steps = std::max(0, steps);
    l.options = options;
    l.content = mesh.content;
    l.basePositions = mesh.positions.size();
    l.baseVertices = mesh.posIndices ? mesh.posIndices->size() : 0;
    const std::int32_t threads = std::max(1, options.threads);
    if (l.steps == 0) {
        l.result = mesh;
        DropAttributes(l.result);
        l.result.positionVertices.reset();
        l.result.vertexEdges.reset();
        return;
    }
    // The same sequence as the full call: the first source prepared, each later one handed its
    // topology by the step before or given the flat topology.
    MeshX current = mesh;
    CatmullClark::Prepare(current, threads);
    l.records.resize(static_cast<std::size_t>(l.steps));
    for (std::int32_t i = 0; i < l.steps; ++i) {
        const bool last = i + 1 == l.steps;
        if (i > 0) {
            if (!current.corners.derivable) current.BuildTopology(false, threads);
            CatmullClark::CheckForVertexKeys(current);
        }
        MeshX next;
        CatmullClark::SubdivideStep(current, options, !last, next, &l.records[static_cast<std::size_t>(i)]);
        l.positionCounts.push_back(current.positions.size());
        DropAttributes(current);
        l.sources.push_back(std::move(current));
        current = std::move(next);
    }
    l.positionCounts.push_back(current.positions.size());
    current.name = mesh.name + "/s" + std::to_string(l.steps);
    DropAttributes(current);
    l.result = std::move(current);
    // Level 0 keeps its tables only for the base's normals.
    if (!VC::HasNormal(l.content)) l.sources[0].positionVertices.reset();
    l.sources[0].vertexEdges.reset();
    l.between.resize(static_cast<std::size_t>(l.steps - 1));
    for (std::int32_t i = 1; i < l.steps; ++i)
        Size(l.between[static_cast<std::size_t>(i - 1)], l.content, l.positionCounts[static_cast<std::size_t>(i)],
             l.sources[static_cast<std::size_t>(i)].posIndices->size());
    if (l.sources[0].positionVertices) l.baseNormals.resize(l.basePositions);
    l.gathers.resize(static_cast<std::size_t>(l.steps));
    if (!VC::HasPosition(l.content)) return;
    for (std::int32_t i = 0; i < l.steps; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const detail::StepRecord& rec = l.records[k];
        if (!rec.edgeSharpness.empty()) continue;
        const std::int32_t* resultPis =
            i + 1 == l.steps ? l.result.posIndices->data() : l.sources[k + 1].posIndices->data();
        const detail::Step s =
            CatmullClark::StepOver(l.sources[k], rec.positions, rec.type.data(), rec.pointVertex.data(), resultPis,
                                   rec.strays, rec.strayBase, rec.seamless, l.options, rec.edgeSharpness,
                                   rec.vertexSharpness);
        l.gathers[k] = detail::PositionGather::For(s, l.sources[k].corners.quadsOnly);
    }
}

SubdivisionPlan::~SubdivisionPlan() = default;
SubdivisionPlan::SubdivisionPlan(SubdivisionPlan&&) noexcept = default;
SubdivisionPlan& SubdivisionPlan::operator=(SubdivisionPlan&&) noexcept = default;

std::int32_t SubdivisionPlan::steps() const { return levels->steps; }
const Options& SubdivisionPlan::options() const { return levels->options; }
const MeshX& SubdivisionPlan::Topology() const { return levels->result; }

void SubdivisionPlan::Evaluate(const MeshX& base, MeshX& out, VertexContent mask) {
    Levels& l = *levels;
    const std::size_t baseVertices = base.posIndices ? base.posIndices->size() : 0;
    if (base.positions.size() != l.basePositions || baseVertices != l.baseVertices || base.content != l.content)
        throw InvalidOperation("SubdivisionPlan.Evaluate: the base has " + std::to_string(base.positions.size()) +
                               " positions and " + std::to_string(baseVertices) +
                               " vertices, the planned mesh " + std::to_string(l.basePositions) + " and " +
                               std::to_string(l.baseVertices) + ", or other content");
    const MeshX& r = l.result;
    const std::size_t resultVertices = r.posIndices ? r.posIndices->size() : 0;
    const std::size_t resultPositions = l.steps == 0 ? l.basePositions : l.positionCounts.back();
    if (!out.posIndices || out.posIndices->size() != resultVertices || out.submeshes.size() != r.submeshes.size() ||
        out.content != r.content) {
        out = r;
    }
    out.name = r.name;
    out.normalPerPosition = l.steps == 0 ? base.normalPerPosition : true;
    // Sizes the caller's arrays in place: a no-op, and no allocation, once they have the result's sizes.
    auto sizeOut = [&] {
        out.positions.resize(resultPositions);
        if (VC::HasNormal(l.content)) out.normals.resize(l.steps == 0 ? base.normals.size() : resultPositions);
        if (VC::HasTangent(l.content)) out.tangents.resize(resultVertices);
        std::vector<Vec2>* uvs[4] = {&out.uvs0, &out.uvs1, &out.uvs2, &out.uvs3};
        for (std::size_t k = 0; k < 4; ++k)
            if (VC::Has(l.content, kUvBits[k])) uvs[k]->resize(resultVertices);
        if (VC::HasColor(l.content)) out.colors.resize(resultVertices);
    };
    sizeOut();
    const VertexContent wanted = mask & (l.content | VertexContent::pos);
    Source baseArrays = ArraysOf<Source>(base);
    if (l.steps == 0) {
        const Target o = ArraysOf<Target>(out);
        auto copy = [](const auto* from, auto* to, std::size_t n) { std::copy(from, from + n, to); };
        if (VC::HasPosition(wanted)) copy(baseArrays.positions, o.positions, base.positions.size());
        if (VC::HasNormal(wanted)) copy(baseArrays.normals, o.normals, base.normals.size());
        if (VC::HasTangent(wanted)) copy(baseArrays.tangents, o.tangents, base.tangents.size());
        const std::vector<Vec2>* uvs[4] = {&base.uvs0, &base.uvs1, &base.uvs2, &base.uvs3};
        for (std::size_t k = 0; k < 4; ++k)
            if (VC::Has(wanted, kUvBits[k])) copy(baseArrays.uvs[k], o.uvs[k], uvs[k]->size());
        if (VC::HasColor(wanted)) copy(baseArrays.colors, o.colors, base.colors.size());
        return;
    }
    if (VC::HasNormal(wanted) && !base.normalPerPosition) {
        detail::MeanNormalsPerPosition(*l.sources[0].positionVertices, base.normals.data(), l.baseNormals.data());
        baseArrays.normals = l.baseNormals.data();
    }
    for (std::int32_t i = 0; i < l.steps; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool last = i + 1 == l.steps;
        const MeshX& src = l.sources[k];
        const detail::StepRecord& rec = l.records[k];
        const std::int32_t* resultPis = last ? r.posIndices->data() : l.sources[k + 1].posIndices->data();
        const detail::Step s = CatmullClark::StepOver(src, rec.positions, rec.type.data(), rec.pointVertex.data(),
                                                      resultPis, rec.strays, rec.strayBase, rec.seamless, l.options,
                                                      rec.edgeSharpness, rec.vertexSharpness);
        const Source from = i == 0 ? baseArrays : LevelArrays<Source>(std::as_const(l.between[k - 1]));
        const Target to = last ? ArraysOf<Target>(out) : LevelArrays<Target>(l.between[k]);
        const std::size_t positions = l.positionCounts[k + 1];
        const detail::PositionGather* gather = l.gathers[k].get();
        if (src.corners.quadsOnly) RunPasses<true>(s, gather, l.content, wanted, from, to, positions);
        else RunPasses<false>(s, gather, l.content, wanted, from, to, positions);
    }
}

}  // namespace meshx
