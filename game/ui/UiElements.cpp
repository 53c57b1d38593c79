#include "game/ui/UiElements.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game::ui {
namespace {

constexpr float kSeen = 0.01f;  // alpha below this is not seen
constexpr float kSlack = 0.5f;  // pixels of rounding

bool Shows(const engine::Canvas::Item& item) {
    const engine::Graphic& g = *item.graphic;
    if (g.color().a < kSeen) return false;
    if (const auto* text = dynamic_cast<const engine::Text*>(&g); text && text->text().empty()) return false;
    const engine::Rect r = item.canvasRect();
    return r.width > kSlack && r.height > kSlack;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
}

/// Whether `part` stands in the branch of `element`: under the element's parent.
bool SameBranch(const engine::Transform& part, const engine::Transform& element) {
    const engine::Transform* branch = element.parent();
    return !branch || part.IsChildOf(*branch);
}

}  // namespace

std::vector<UiElement> VisibleElements(const engine::Canvas& canvas) {
    const engine::Rect whole = canvas.pixelRect();
    struct Found {
        UiElement element;
        const engine::Transform* owner;  // the object of its first graphic
        bool decoration;                 // none of its graphics takes the pointer
    };
    std::vector<Found> found;
    int layer = 0;
    for (const engine::Canvas::Item& item : canvas.Items()) {
        if (!Shows(item)) continue;
        const engine::Rect r = item.canvasRect();
        if (Inside(whole, r)) {
            ++layer;
            continue;
        }
        const engine::Graphic& g = *item.graphic;
        const engine::Transform& t = g.transform();
        const auto part = std::find_if(found.begin(), found.end(), [&](const Found& f) {
            return f.element.layer == layer && SameBranch(t, *f.owner) && Inside(r, f.element.rect);
        });
        const auto* text = dynamic_cast<const engine::Text*>(&g);
        if (part == found.end()) {
            found.push_back({{g.gameObject().name(), r, layer, text ? text->text() : ""}, &t, !g.raycastTarget});
        } else if (text && part->element.text.empty()) {
            part->element.text = text->text();
        }
    }
    // A decoration touching its sibling (a glow behind a box, a finger over an arrow) is one element with
    // it, named after their parent; two things that take the pointer never are.
    const auto joins = [](const Found& a, const Found& b) {
        return a.element.layer == b.element.layer && (a.decoration || b.decoration) &&
               a.owner->parent() == b.owner->parent() && Overlap(a.element.rect, b.element.rect);
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < found.size() && !merged; ++i)
            for (size_t j = i + 1; j < found.size() && !merged; ++j) {
                if (!joins(found[i], found[j])) continue;
                engine::Rect& u = found[i].element.rect;
                const engine::Rect& r = found[j].element.rect;
                const float x = std::min(u.x, r.x), y = std::min(u.y, r.y);
                u = {x, y, std::max(u.xMax(), r.xMax()) - x, std::max(u.yMax(), r.yMax()) - y};
                found[i].decoration = found[i].decoration && found[j].decoration;
                if (found[i].element.text.empty()) found[i].element.text = found[j].element.text;
                if (const engine::Transform* parent = found[i].owner->parent())
                    found[i].element.name = parent->gameObject().name();
                found.erase(found.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    std::vector<UiElement> out;
    for (Found& f : found) out.push_back(std::move(f.element));
    return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack) {
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() && b.y + slack < a.yMax();
}

}  // namespace game::ui
