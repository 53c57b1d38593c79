#pragma once
// Keyboard and pad focus over the buttons of one panel: arrows move it (along the panel's order, or on a
// panel laid out as a grid to the nearest button that way on the screen), Enter, Space or the pad's A
// press the focused button, exactly as a click would. The focused button is drawn a little larger.
#include <vector>
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game::ui {

class ButtonFocus {
public:
    /// How the arrows move the focus.
    enum class Arrows { InOrder, OnScreen };
    /// The buttons in focus order; focus starts on the first one that can be pressed.
    void SetButtons(std::vector<engine::Ref<engine::Button>> buttons, Arrows arrows = Arrows::InOrder);
    void Clear();
    /// The focused button, or nullptr.
    engine::Button* focused() const;

    /// Moves the focus by `steps` over the buttons that can be pressed, wrapping around.
    void Move(int steps);
    /// Clicks the focused button, if it can be pressed; true if it did.
    bool Press();
    /// To the nearest button that can be pressed in direction `way` (canvas axes, y up) from the focused
    /// one, if there is one.
    void MoveToward(engine::Vec2 way);
    /// Up/Left and Down/Right (keys, d-pad) move, Enter, Space or the pad's A press. True when a key was used.
    bool HandleKeys(const engine::Input& input);

private:
    /// Enlarges the focused button, giving the one before its own scale back.
    void Show();
    void Unmark();

    std::vector<engine::Ref<engine::Button>> order;
    Arrows arrows = Arrows::InOrder;
    size_t index = 0;
    engine::Ref<engine::Button> marked;  ///< the button drawn enlarged, with its scale before that
    engine::Vec3 markedScale{1, 1, 1};
};

/// Whether any of the confirming keys (Enter, Space, the pad's A) went down this frame.
bool ConfirmPressed(const engine::Input& input);

}  // namespace game::ui
