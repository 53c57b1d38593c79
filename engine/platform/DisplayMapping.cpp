/*
 * Fits the picture into the window once, in the constructor; the two conversions then apply that
 * stored rectangle and scale in opposite directions.
 */
#include "engine/platform/DisplayMapping.h"

#include <algorithm>
#include <cmath>

namespace engine {

DisplayMapping::DisplayMapping(int windowW, int windowH, int renderW, int renderH) : windowHeight(windowH) {
    // Sizes below 1 count as 1, so the ratios never divide by zero.
    const float ww = static_cast<float>(std::max(windowW, 1)), wh = static_cast<float>(std::max(windowH, 1));
    const float rw = static_cast<float>(std::max(renderW, 1)), rh = static_cast<float>(std::max(renderH, 1));
    // The tighter axis decides: a 720x1280 picture in a 1280x720 window gets min(1.78, 0.5625), so
    // it is 405x720 with its left edge at 437.
    const float fit = std::min(ww / rw, wh / rh);
    // Whole pixels, so the picture's edges do not blur into the bars.
    const float w = std::round(rw * fit), h = std::round(rh * fit);
    view = {std::floor((ww - w) / 2), std::floor((wh - h) / 2), w, h};
    renderPerWindow = {rw / w, rh / h};
}

Vec2 DisplayMapping::ToRender(Vec2 p) const {
    const float fromBottom = static_cast<float>(windowHeight) - p.y;
    return {(p.x - view.x) * renderPerWindow.x, (fromBottom - view.y) * renderPerWindow.y};
}

Vec2 DisplayMapping::ToWindow(Vec2 r) const {
    const float fromBottom = r.y / renderPerWindow.y + view.y;
    return {r.x / renderPerWindow.x + view.x, static_cast<float>(windowHeight) - fromBottom};
}

}  // namespace engine
