#include "engine/ui/RectTransform.h"

#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A canvas's own rectangle, relative to its centre, where its object stands.
Rect CanvasLocalRect(const Canvas& canvas) {
    const Rect pixels = canvas.pixelRect();
    return {-pixels.width / 2, -pixels.height / 2, pixels.width, pixels.height};
}

}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 local = transform().localPosition();
    return Vec2{local.x, local.y} - BasisPoint(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    const Rect parentRect = ParentRect();
    const Vec2 p = AnchorPoint(parentRect) + value;
    Transform& t = transform();
    t.SetLocalPosition({p.x, p.y, t.localPosition().z});
    Remember(parentRect);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    const Vec2 kept = anchoredPosition();
    lowerAnchor = value;
    SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorMax(Vec2 value) {
    const Vec2 kept = anchoredPosition();
    upperAnchor = value;
    SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vec2 value) {
    const Vec2 kept = anchoredPosition();
    pivotPoint = value;
    SetAnchoredPosition(kept);
}

void RectTransform::Layout() {
    if (gameObject().GetComponent<Canvas>()) return;  // the canvas places its own object
    LayoutIn(ParentRect());
}

void RectTransform::LayoutIn(const Rect& parentRect) {
    transform().SetLocalPosition(LaidOutLocalPosition(parentRect));
    Remember(parentRect);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vec2 size{parentRect.width * (upperAnchor.x - lowerAnchor.x) + sizeOffset.x,
                    parentRect.height * (upperAnchor.y - lowerAnchor.y) + sizeOffset.y};
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return Place(transform()).rect; }

Mat4 RectTransform::localToCanvas() const { return Place(transform()).toCanvas; }

Rect RectTransform::canvasRect() const {
    const Placement at = Place(transform());
    return TransformedBounds(at.toCanvas, at.rect);
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    return parent ? Place(*parent).rect : Rect{};
}

Vec2 RectTransform::AnchorPoint(const Rect& parentRect) const {
    return {parentRect.x + parentRect.width * Lerp(lowerAnchor.x, upperAnchor.x, pivotPoint.x),
            parentRect.y + parentRect.height * Lerp(lowerAnchor.y, upperAnchor.y, pivotPoint.y)};
}

Vec3 RectTransform::LaidOutLocalPosition(const Rect& parentRect) const {
    const Vec3 local = transform().localPosition();
    const Vec2 shift = AnchorPoint(parentRect) - BasisPoint(parentRect);
    return {local.x + shift.x, local.y + shift.y, local.z};
}

void RectTransform::Remember(const Rect& parentRect) {
    const Transform* parent = transform().parent();
    laidOut = Basis{Ref(parent ? &parent->gameObject() : nullptr), parentRect};
}

Vec2 RectTransform::BasisPoint(const Rect& parentRect) const {
    if (!laidOut) return {};  // new: the local x and y are the anchored position
    const Transform* parent = transform().parent();
    const bool sameParent = laidOut->parent.Get() == (parent ? &parent->gameObject() : nullptr);
    // Moved to another parent since: the local position was set for the new one, so it stays.
    return AnchorPoint(sameParent ? laidOut->rect : parentRect);
}

// Top-down from the nearest canvas, which stands at the centre of its pixel rectangle whatever its Transform
// says, so that rectangles are right before the canvas has been laid out. An object without a rectangle
// passes an empty one to its children.
RectTransform::Placement RectTransform::Place(const Transform& t) {
    std::vector<const Transform*> chain;  // from `t` up to the canvas or the root
    const Canvas* canvas = nullptr;
    for (const Transform* at = &t; at && !canvas; at = at->parent()) {
        chain.push_back(at);
        canvas = at->gameObject().GetComponent<Canvas>();
    }
    Placement p;
    auto top = chain.rbegin();
    if (canvas) {
        const Rect pixels = canvas->pixelRect();
        const Vec2 centre = pixels.center();
        p.toCanvas = Mat4::TRS({centre.x, centre.y, 0}, Quat::Identity(), {1, 1, 1});
        p.rect = CanvasLocalRect(*canvas);
        ++top;
    }
    for (; top != chain.rend(); ++top) {
        const Transform& at = **top;
        const RectTransform* r = at.gameObject().GetComponent<RectTransform>();
        const Vec3 local = r ? r->LaidOutLocalPosition(p.rect) : at.localPosition();
        p.toCanvas = p.toCanvas * Mat4::TRS(local, at.localRotation(), at.localScale());
        p.rect = r ? r->RectIn(p.rect) : Rect{};
    }
    return p;
}

}  // namespace engine
