/*
 * Positions the UI tree below a canvas and gathers the graphics to draw from it. Layout writes
 * local positions into the transforms, while Items changes nothing and works the same placements
 * out as matrices. Both start from the screen's size and hand each object's rectangle down to its
 * children.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Rect Canvas::pixelRect() const {
    const Screen& screen = Screen::In(world());
    return {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

void Canvas::Layout() {
    Transform& t = transform();
    const Rect pixels = pixelRect();
    const Vec2 centre = pixels.center();
    t.SetPosition({centre.x, centre.y, 0});
    t.SetRotation(Quat::Identity());
    t.SetLocalScale({1, 1, 1});
    // The canvas object stands at the screen's centre, so its rectangle starts at minus half its
    // size: 1080 x 1920 pixels give {-540, -960, 1080, 1920}.
    LayoutChildren(t, {-pixels.width / 2, -pixels.height / 2, pixels.width, pixels.height});
}

// Each rectangle is laid out in its parent's, handed down; an object without one hands down an empty one.
void Canvas::LayoutChildren(Transform& parent, const Rect& parentRect) {
    for (Transform* child : parent.GetChildren()) {
        RectTransform* r = child->gameObject().GetComponent<RectTransform>();
        if (r) r->LayoutIn(parentRect);
        LayoutChildren(*child, r ? r->RectIn(parentRect) : Rect{});
    }
}

std::vector<Canvas::Item> Canvas::Items() const {
    std::vector<Item> out;
    if (!gameObject().activeSelf()) return out;
    const Rect pixels = pixelRect();
    const Mat4 toCanvas = Mat4::TRS({pixels.center().x, pixels.center().y, 0}, Quat::Identity(), {1, 1, 1});
    CollectItems(transform(), toCanvas, {-pixels.width / 2, -pixels.height / 2, pixels.width, pixels.height}, out);
    return out;
}

// One walk down the active tree, carrying each object's matrix and rectangle to its children.
void Canvas::CollectItems(const Transform& t, const Mat4& toCanvas, const Rect& rect, std::vector<Item>& out) {
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
        if (g->enabled()) out.push_back({g, toCanvas, rect});
    for (const Transform* child : t.GetChildren()) {
        const GameObject& c = child->gameObject();
        // Skipping the child drops its whole subtree, which is why testing each object's own flag
        // is enough on the way down.
        if (!c.activeSelf()) continue;
        const RectTransform* r = c.GetComponent<RectTransform>();
        // Takes the position as it will be after layout, not the stored one, so a parent rectangle
        // that changed since the last Layout is already accounted for.
        const Vec3 local = r ? r->LaidOutLocalPosition(rect) : child->localPosition();
        CollectItems(*child, toCanvas * Mat4::TRS(local, child->localRotation(), child->localScale()),
                     r ? r->RectIn(rect) : Rect{}, out);
    }
}

void Canvas::OnEnable() { UiSystem::In(world()).Register(*this); }

}  // namespace engine
