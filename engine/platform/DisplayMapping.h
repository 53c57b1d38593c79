#pragma once
// Where the render-resolution picture sits in a window, and the way back from window pixels to render
// pixels. The picture is scaled to fit the window whole, keeping its aspect ratio, and centred; the bars
// left over stay black. Window pixels count from the top-left corner, y down, as window systems report
// them; render pixels from the bottom-left, y up, as the engine's input and UI want them.
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class DisplayMapping {
public:
    /// For a window of windowWidth x windowHeight pixels showing a renderWidth x renderHeight picture.
    DisplayMapping(int windowWidth, int windowHeight, int renderWidth, int renderHeight);

    /// The picture's rectangle in the window, in pixels from the window's bottom-left (as GL draws).
    const Rect& viewport() const { return view; }
    /// A window point (from the top-left, y down) in render pixels (from the bottom-left, y up). Points
    /// on the bars map outside 0..width and 0..height.
    Vec2 ToRender(Vec2 windowPoint) const;
    /// The way back: a render point in window pixels (from the top-left, y down).
    Vec2 ToWindow(Vec2 renderPoint) const;

private:
    int windowHeight;
    Rect view;
    Vec2 renderPerWindow{1, 1};  // per axis: the fitted size is rounded to whole pixels
};

}  // namespace engine
