/*
 * Keeps the registered canvases and turns pointer changes into button calls. Layout and hit
 * testing both start from Canvases(), so they agree on which canvases count and in what order.
 * Press and release both go through ButtonAt, and the pressed reference links the two across
 * frames.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

UiSystem& UiSystem::In(World& world) {
    if (auto* system = world.GetSystem<UiSystem>()) return *system;
    return world.AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::Register(Canvas& canvas) {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return c == nullptr; });
    for (const Ref<Canvas>& c : canvases)
        if (c.Get() == &canvas) return;
    canvases.emplace_back(canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : canvases)
        if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && !c->gameObject().destroyed()) out.push_back(c);
    // The sort must be stable to keep ties in registering order: A, B, C with orders 1, 0, 1 give
    // B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Graphic* UiSystem::Raycast(Vec2 point) const {
    const std::vector<Canvas*> order = Canvases();
    for (auto c = order.rbegin(); c != order.rend(); ++c) {
        const std::vector<Canvas::Item> items = (*c)->Items();
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (item->graphic->raycastTarget && item->canvasRect().Contains(point)) return item->graphic;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 point) const {
    const Graphic* hit = Raycast(point);
    // Only the topmost target is asked, so a graphic with no button on or above it hides a button
    // lying beneath.
    return hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;
}

void UiSystem::OnInput(World&) {
    for (Canvas* c : Canvases()) c->Layout();
}

void UiSystem::OnRoutines(World& world) {
    const Input* input = world.GetSystem<Input>();
    if (!input) return;
    // A frame shows at most one transition of the pointer, so a release and a press never meet here.
    if (input->pointerReleased()) {
        // A button destroyed while held reads as null here and gets no call. The reference is
        // cleared before OnPointerUp, so whatever that call sets off finds no press pending.
        Button* down = pressed.Get();
        pressed = nullptr;
        if (down) down->OnPointerUp(ButtonAt(input->pointerPosition()) == down);
    }
    if (input->pointerPressed()) {
        Button* target = ButtonAt(input->pointerPosition());
        pressed = target;
        if (target) target->OnPointerDown();
    }
}

}  // namespace engine
