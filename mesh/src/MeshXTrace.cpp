#include "meshx/MeshX.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace meshx {

namespace {

// Two spaces, then "{0,3}": right-aligned in three characters, wider numbers as they are.
std::string Index3(std::int64_t i) {
    const std::string digits = std::to_string(i);
    std::string s(2 + (digits.size() < 3 ? 3 - digits.size() : 0), ' ');
    s += digits;
    return s;
}

// "0.0000" whatever the locale: at least one integer digit, four decimals, a minus before negatives.
void AppendFixed4(std::string& out, float f) {
    if (std::isnan(f)) {
        out += "NaN";
        return;
    }
    if (std::isinf(f)) {
        out += f > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // printf rounds the exact value as to_chars would; the browser build's library has no float to_chars.
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(f == 0.0f ? 0.0f : f));
    out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

void MeshX::Trace(const LineSink& sink) const {
    sink("Positions:");
    std::string line;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        line = Index3(static_cast<std::int64_t>(i)) + ": (";
        AppendFixed4(line, positions[i].x);
        line += ", ";
        AppendFixed4(line, positions[i].y);
        line += ", ";
        AppendFixed4(line, positions[i].z);
        line += ")";
        sink(line);
    }
    sink("Vertices:");
    if (posIndices)
        for (std::size_t v = 0; v < posIndices->size(); ++v)
            sink(Index3(static_cast<std::int64_t>(v)) + ": pos " + std::to_string((*posIndices)[v]));
    sink("Faces:");
    for (std::size_t s = 0; s < submeshes.size(); ++s) {
        sink(" Submesh: " + std::to_string(s));
        const RaggedArray<std::int32_t>& faces = submeshes[s].faces;
        for (std::int32_t f = 0; f < faces.Count(); ++f) {
            line = Index3(f) + ":";
            for (std::int32_t v : faces[f]) {
                line += ' ';
                line += std::to_string(v);
            }
            sink(line);
        }
    }
}

}  // namespace meshx
