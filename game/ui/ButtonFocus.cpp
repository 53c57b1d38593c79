/*
 * Keeps an index into an ordered list of button references and enlarges the button at that index.
 * SetButtons, Move and Clear change the list or the index, while Show and Unmark keep the one
 * enlarged button and its saved scale in step with them. HandleKeys turns key presses into Move or
 * Press, and Press invokes the button's own onClick.
 */
#include "game/ui/ButtonFocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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

void ButtonFocus::SetButtons(std::vector<engine::Ref<engine::Button>> buttons) {
    Clear();
    order = std::move(buttons);
    index = 0;
    // If no button can be pressed, the index stays 0: that button is still enlarged, but Press
    // refuses it.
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

bool ButtonFocus::HandleKeys(const engine::Input& input) {
    using engine::Key;
    if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::PadUp)) {
        Move(-1);
        return true;
    }
    if (input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::PadDown)) {
        Move(1);
        return true;
    }
    // A confirming key counts as used only if the focused button could be pressed.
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
