#pragma once
// Colour as a player sees it, for picture tests: CIELAB from sRGB, the CIEDE2000 difference, and the
// three common colour-vision deficiencies simulated on a colour (the full-severity matrices of Machado,
// Oliveira and Fernandes 2009, applied to linear RGB).
#include <array>
#include <string_view>
#include "engine/core/Math.h"

namespace testing_support {

struct Lab {
    double L = 0, a = 0, b = 0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                            Vision::Tritanopia};
std::string_view VisionName(Vision v);

/// An sRGB colour (0 to 1 a channel, alpha ignored) in CIELAB under D65.
Lab ToLab(engine::Rgba srgb);
/// The CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(Lab x, Lab y);
/// How `srgb` looks with `vision`, as an sRGB colour.
engine::Rgba Simulate(Vision vision, engine::Rgba srgb);
/// The CIEDE2000 difference of two sRGB colours as seen with `vision`.
double SeenApart(Vision vision, engine::Rgba x, engine::Rgba y);

}  // namespace testing_support
