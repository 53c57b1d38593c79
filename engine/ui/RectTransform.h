#pragma once
// The rectangle of a UI object, placed by anchors in its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (anchorMin lower-left, anchorMax upper-right); the
// pivot is a fraction of the object's own rectangle. anchoredPosition is the pivot's offset from the
// anchor point (the anchors' box at the pivot's fractions), and sizeDelta is how much larger the rectangle
// is than the anchors' box. The object's Transform stays the one source of its pose: its local position is
// the pivot relative to the parent's pivot, its local scale and rotation apply about the pivot, so tweens
// that move or scale the Transform move and scale the rectangle.
//
// A new rectangle takes its Transform's local x and y as its anchoredPosition (so a template's
// "transform": {"position": [x, y, z]} on a UI object is its anchored position, and z stays a depth).
// When the parent's rectangle changes (the screen resolution changes, an anchor of the parent moves),
// the local position is re-laid out so that anchoredPosition stays as it was: at once by the setters here,
// and for everything else by Canvas::Layout at the start of the next frame. The rectangles these getters
// report already account for a re-layout still pending.
#include <optional>
#include <string_view>
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

class RectTransform : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    Vec2 anchorMin() const { return lowerAnchor; }
    Vec2 anchorMax() const { return upperAnchor; }
    Vec2 pivot() const { return pivotPoint; }
    Vec2 sizeDelta() const { return sizeOffset; }
    Vec2 anchoredPosition() const;
    /// The anchor and pivot setters keep anchoredPosition.
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value) { sizeOffset = value; }
    void SetAnchoredPosition(Vec2 value);

    /// The rectangle in the object's own space, relative to its pivot, before its scale. On a canvas's
    /// object it is the canvas's.
    Rect rect() const;
    /// The rectangle in canvas pixels, with the scales and rotations of the object and its parents applied
    /// (the bounds of the turned rectangle when rotated). Without a canvas above, in world units.
    Rect canvasRect() const;
    /// From the object's own space (pivot at the origin) to canvas pixels, with every scale and rotation
    /// applied: the renderer draws rect() through it.
    Mat4 localToCanvas() const;
    /// The nearest canvas on the object or above it, or nullptr.
    Canvas* canvas() const;

    /// Moves the local position to where the anchors put it in the parent's current rectangle.
    void Layout();
    /// Layout of an object without a canvas, given the parent's current rectangle (Canvas::Layout hands
    /// it down the tree).
    void LayoutIn(const Rect& parentRect);
    /// rect() in a parent of this rectangle, for an object without a canvas of its own.
    Rect RectIn(const Rect& parentRect) const;
    /// The local position as it is once laid out in a parent of this rectangle.
    Vec3 LaidOutLocalPosition(const Rect& parentRect) const;

private:
    struct Placement {
        Mat4 toCanvas;  // from the object's own space
        Rect rect;      // its own rectangle, as rect()
    };
    /// Where `t` stands, found by walking down from the nearest canvas above it.
    static Placement Place(const Transform& t);
    Rect ParentRect() const;
    Vec2 AnchorPoint(const Rect& parentRect) const;

    Vec2 lowerAnchor{0.5f, 0.5f};  // anchorMin
    Vec2 upperAnchor{0.5f, 0.5f};  // anchorMax
    Vec2 pivotPoint{0.5f, 0.5f};   // pivot
    Vec2 sizeOffset{100, 100};     // sizeDelta
    /// The anchor point the local position is now relative to, with the parent's rectangle now `parentRect`.
    Vec2 BasisPoint(const Rect& parentRect) const;
    /// Notes that the local position is now laid out in `parentRect` of the current parent.
    void Remember(const Rect& parentRect);

    struct Basis {
        Ref<GameObject> parent;  // null for a root
        Rect rect;
    };
    std::optional<Basis> laidOut;  // what the Transform's local position was last laid out in
};

}  // namespace engine
