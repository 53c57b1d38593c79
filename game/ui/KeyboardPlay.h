#pragma once
// Play without a pointer. Tab and Shift+Tab (a pad's d-pad right and left) move a ring over the balls
// still free on the board, in the order of their cells (by i, then j); it starts on the first of them and,
// once the balls have come to rest after a swipe, goes back to the first one still free. The arrow keys
// (a stick, or the d-pad with A held) swipe the ringed ball that way on the screen, as a pointer gesture
// of the same length and time as a finger's, so the rules and the trace are those of a real swipe.
// While a result panel is open, the arrows move the focus over its buttons and Enter, Space or A
// presses the focused one. In puzzle mode U (a pad's B) is Undo, in play and on the failure panel.
// Nothing here acts while the pause overlay, the settings panel or the puzzle select is open.
#include <string_view>
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/ui/ButtonFocus.h"
#include "game/ui/UIState.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Input;
class RectTransform;
class ScriptedInput;
}  // namespace engine

namespace game {

class PauseSection;
class PuzzleSelect;
class SettingsSection;

class KeyboardPlay : public TandroBehavior {
public:
    static constexpr std::string_view kTypeName = "KeyboardPlay";
    /// How long every ball must have stood still before the ring goes back to the first free ball.
    static constexpr float kRestSeconds = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The free balls in cell order (i, then j).
    std::vector<engine::GameObject*> FreeBalls() const;
    /// The ringed ball, or nullptr.
    engine::GameObject* highlighted() const { return ringed.Get(); }

    static void Register(engine::ComponentRegistry& registry);

private:
    void HandlePanels(const engine::Input& input);
    void HandleBalls(const engine::Input& input);
    /// Moves the ring by `steps` over `balls` (the free balls), wrapping around.
    void Step(const std::vector<engine::GameObject*>& balls, int steps);
    void Swipe(engine::Vec2 direction);
    /// Puts the ring over the ringed ball on the screen, or hides it.
    void PlaceRing();

    engine::Ref<engine::GameObject> ring;          ///< the ring image
    engine::Ref<engine::GameObject> ringed;        ///< the ball it stands on
    engine::Ref<PauseSection> pause;
    engine::Ref<SettingsSection> settings;
    engine::Ref<PuzzleSelect> select;
    engine::ScriptedInput* gestures = nullptr;     ///< owned by the Input system, which outlives the scene
    bool used = false;                             ///< a play key was pressed: the ring shows
    bool awaitingRest = false;                     ///< a swipe was made; the ring returns once all rest
    float stillFor = 0;
    UIState panelState = UIState::Preload;         ///< the result panel whose buttons have the focus
    ui::ButtonFocus focus;
};

}  // namespace game
