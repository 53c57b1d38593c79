#include "game/ui/ButtonFocus.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

namespace {

constexpr float kFocusedScale = 1.12f;

bool Pressable(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.Get();
    return button && button->IsInteractable();
}

}  // namespace

bool ConfirmPressed(const engine::Input& input) {
    using engine::Key;
    return input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::PadA);
}

void ButtonFocus::SetButtons(std::vector<engine::Ref<engine::Button>> buttons, Arrows how) {
    Clear();
    order = std::move(buttons);
    arrows = how;
    index = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (Pressable(order[i])) {
            index = i;
            break;
        }
    }
    Show();
}

void ButtonFocus::Clear() {
    Unmark();
    order.clear();
    index = 0;
}

engine::Button* ButtonFocus::focused() const { return index < order.size() ? order[index].Get() : nullptr; }

void ButtonFocus::Move(int steps) {
    const auto n = static_cast<int>(order.size());
    if (n == 0) return;
    const int direction = steps < 0 ? -1 : 1;
    for (int moved = 0; moved != steps; moved += direction) {
        // Skip what cannot be pressed; give up after a full round.
        for (int tries = 0; tries < n; ++tries) {
            // Adding n keeps the step back from 0 from going negative: with n = 3, (0 - 1 + 3) % 3
            // = 2. When nothing can be pressed, n tries bring the index back to where it began.
            index = static_cast<size_t>((static_cast<int>(index) + direction + n) % n);
            if (Pressable(order[index])) break;
        }
    }
    Show();
}

bool ButtonFocus::Press() {
    if (index >= order.size() || !Pressable(order[index])) return false;
    order[index]->onClick.Invoke();
    return true;
}

void ButtonFocus::MoveToward(engine::Vec2 way) {
    const engine::Button* from = focused();
    if (!from) return;
    const auto centre = [](const engine::Button& b) {
        const auto* rect = b.gameObject().GetComponent<engine::RectTransform>();
        return rect ? rect->canvasRect().center() : engine::Vec2{};
    };
    const engine::Vec2 at = centre(*from);
    // Nearest along the way, a step aside counting twice: the next one in a row or column wins.
    float best = 0;
    size_t chosen = index;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == index || !Pressable(order[k])) continue;
        const engine::Vec2 d = centre(*order[k].Get()) - at;
        const float along = d.x * way.x + d.y * way.y;
        if (along < 1) continue;
        const float score = along + 2 * std::abs(d.x * way.y - d.y * way.x);
        if (chosen == index || score < best) {
            best = score;
            chosen = k;
        }
    }
    index = chosen;
    Show();
}

bool ButtonFocus::HandleKeys(const engine::Input& input) {
    using engine::Key;
    const auto any = [&](Key a, Key b) { return input.GetKeyDown(a) || input.GetKeyDown(b); };
    const bool up = any(Key::Up, Key::PadUp), down = any(Key::Down, Key::PadDown);
    const bool left = any(Key::Left, Key::PadLeft), right = any(Key::Right, Key::PadRight);
    if (arrows == Arrows::OnScreen && (up || down || left || right)) {
        MoveToward(up ? engine::Vec2{0, 1} : down ? engine::Vec2{0, -1} : left ? engine::Vec2{-1, 0} : engine::Vec2{1, 0});
        return true;
    }
    if (up || left) {
        Move(-1);
        return true;
    }
    if (down || right) {
        Move(1);
        return true;
    }
    return ConfirmPressed(input) && Press();
}

void ButtonFocus::Show() {
    // The old mark must go before the scale is read. Otherwise marking the same button twice would
    // save the enlarged scale as its own, and it would grow to 1.12 * 1.12 = 1.2544.
    Unmark();
    if (engine::Button* button = focused()) {
        marked = order[index];
        markedScale = button->transform().localScale();
        button->transform().SetLocalScale(markedScale * kFocusedScale);
    }
}

void ButtonFocus::Unmark() {
    if (engine::Button* button = marked.Get()) button->transform().SetLocalScale(markedScale);
    marked = {};
}

}  // namespace game::ui
