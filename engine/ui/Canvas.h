#pragma once
// A screen-space canvas: the root of a UI tree, one unit per pixel of the screen's reported (render)
// resolution. Its object is kept at the centre of the screen with no rotation and unit scale, so the world
// positions of everything below it are canvas pixels (y up), the same space as pointer input. Draw order
// is hierarchy order, depth first: later siblings draw over earlier ones and children over their parent.
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class Transform;

class Canvas : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    /// Canvases with a higher order draw over, and take the pointer before, those with a lower one.
    int sortingOrder = 0;

    /// (0, 0, screen width, screen height).
    Rect pixelRect() const;

    /// Places the canvas object over the screen and brings every rect transform below it up to date
    /// with its parent's current rectangle. The UiSystem runs it at the start of every frame.
    void Layout();
    /// A graphic to draw: its rectangle in its own space and the matrix from there to canvas pixels.
    struct Item {
        Graphic* graphic;
        Mat4 toCanvas;
        Rect rect;
        Rect canvasRect() const { return TransformedBounds(toCanvas, rect); }
    };
    /// The enabled graphics on active objects below (and on) the canvas, in draw order, placed as
    /// RectTransform::localToCanvas places them. A graphic whose object has no rectangle has an empty one.
    std::vector<Item> Items() const;

    void Awake() override { Layout(); }
    void OnEnable() override;

private:
    static void LayoutChildren(Transform& parent, const Rect& parentRect);
    static void CollectItems(const Transform& t, const Mat4& toCanvas, const Rect& rect, std::vector<Item>& out);
};

}  // namespace engine
