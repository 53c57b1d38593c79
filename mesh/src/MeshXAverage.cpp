#include "meshx/MeshX.h"

#include "VectorMath.h"

#include <string>

namespace meshx {

namespace {

using VC = VertexContentMethods;

// Surplus weights are accepted and ignored; only too few are an error.
void CheckWeights(std::size_t count, std::span<const float> weights, const char* operation) {
    if (weights.size() < count)
        throw IndexOutOfRange(std::string(operation) + ": " + std::to_string(weights.size()) + " weights for " +
                              std::to_string(count) + " entries");
}

// Values 2 and 6 with weights 1 and 3 sum to 20 over a total of 4, giving 5.
Vec3 WeightedMean(std::span<const Vec3> ps, const float* weights) {
    Vec3 sum;
    float total = 0.0f;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const float w = weights ? weights[i] : 1.0f;
        sum = detail::Add(sum, detail::Scale(ps[i], w));
        total += w;
    }
    return detail::Divide(sum, total);
}

}  // namespace

Vec3 MeshX::AverageVectors(std::span<const Vec3> ps) {
    return WeightedMean(ps, nullptr);
}

Vec3 MeshX::AverageVectors(std::span<const Vec3> ps, std::span<const float> weights) {
    CheckWeights(ps.size(), weights, "AverageVectors");
    return WeightedMean(ps, weights.data());
}

Vertex MeshX::AverageVertices(std::span<const Vertex> vs, VertexContent c, const float* weights) {
    Vertex sum;
    float total = 0.0f;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        const float w = weights ? weights[i] : 1.0f;
        const Vertex& v = vs[i];
        if (VC::HasPosition(c)) sum.position = detail::Add(sum.position, detail::Scale(v.position, w));
        if (VC::HasNormal(c)) sum.normal = detail::Add(sum.normal, detail::Scale(v.normal, w));
        if (VC::HasTangent(c)) sum.tangent = detail::Add(sum.tangent, detail::Scale(v.tangent, w));
        if (VC::HasUV0(c)) sum.uv0 = detail::Add(sum.uv0, detail::Scale(v.uv0, w));
        if (VC::HasUV1(c)) sum.uv1 = detail::Add(sum.uv1, detail::Scale(v.uv1, w));
        if (VC::HasUV2(c)) sum.uv2 = detail::Add(sum.uv2, detail::Scale(v.uv2, w));
        if (VC::HasUV3(c)) sum.uv3 = detail::Add(sum.uv3, detail::Scale(v.uv3, w));
        if (VC::HasColor(c)) sum.color = detail::Add(sum.color, detail::Scale(v.color, w));
        total += w;
    }
    Vertex result;
    result.posIndex = -1;
    if (VC::HasPosition(c)) result.position = detail::Divide(sum.position, total);
    if (VC::HasNormal(c)) result.normal = detail::UnitLength(sum.normal);
    if (VC::HasTangent(c)) result.tangent = detail::UnitLength(sum.tangent);
    if (VC::HasUV0(c)) result.uv0 = detail::Divide(sum.uv0, total);
    if (VC::HasUV1(c)) result.uv1 = detail::Divide(sum.uv1, total);
    if (VC::HasUV2(c)) result.uv2 = detail::Divide(sum.uv2, total);
    if (VC::HasUV3(c)) result.uv3 = detail::Divide(sum.uv3, total);
    if (VC::HasColor(c)) result.color = detail::Divide(sum.color, total);
    return result;
}

Vertex MeshX::Average(std::span<const Vertex> vs, VertexContent mask) const {
    return AverageVertices(vs, mask & content, nullptr);
}

Vertex MeshX::Average(std::span<const Vertex> vs, VertexContent mask, std::span<const float> weights) const {
    CheckWeights(vs.size(), weights, "Average");
    return AverageVertices(vs, mask & content, weights.data());
}

}  // namespace meshx
