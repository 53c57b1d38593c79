#pragma once
// The UI elements a player sees on a canvas, each with its rectangle in canvas pixels: what layout checks
// and the page's hook list. An element is a visible graphic that is not part of another: a graphic that
// lies inside an element of its own branch (a button's label, the coin counter's icon and number) is part
// of that element. A backdrop (a graphic covering the whole canvas, such as a dim or the cover) is no
// element; it starts a new layer, and what it covers lies on the layers below.
#include <string>
#include <vector>
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
}  // namespace engine

namespace game::ui {

struct UiElement {
    std::string name;  ///< the object's name
    engine::Rect rect; ///< canvas pixels, origin at the bottom-left
    int layer = 0;     ///< backdrops drawn before it
    std::string text;  ///< what its first text among its graphics says (a button's label), if any
};

/// The visible elements of `canvas`, in draw order.
std::vector<UiElement> VisibleElements(const engine::Canvas& canvas);

/// Whether two rectangles share more than `slack` pixels each way.
bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 0.5f);

}  // namespace game::ui
