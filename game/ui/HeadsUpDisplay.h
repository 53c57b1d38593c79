#pragma once
// The heads-up display of play, in three kinds: the puzzle display with its restart button, a level box
// with a progress bar, a race position. A section of the UI that holds its parts; GUIManager adds it to the
// section's object and hands on to it.
#include <functional>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/GameType.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class TweenSystem;
}  // namespace engine

namespace game {

class HeadsUpDisplay : public engine::Component {
public:
    game::GameType GameType = game::GameType::None;  ///< nothing changes it during play

    /// Finds the parts: those under the section's object, the puzzle display and the restart button's
    /// object. A missing one fails, naming it.
    void FindParts(engine::GameObject& puzzle, engine::GameObject& resetButton);
    /// Shows the display of kind GameType for `level`; `shown` runs when its intro has finished. Nothing,
    /// and false, if it shows already (an outro still running does not count: the intro takes over); true when requests must wait for `shown` (the level-box kind).
    bool Show(int level, std::function<void()> shown);
    /// Runs the outro whether or not the display is showing.
    void Hide();
    /// Shows a race position ("2nd"); only on a showing race display, and only when it changes.
    void UpdateRacingPos(int playerPos);
    engine::Slider* progressBar() const;

private:
    engine::TweenSystem& Tweens() const;
    [[noreturn]] void UnknownKind() const;
    void StopOutro();

    engine::Ref<engine::GameObject> puzzleDisplay, reset;
    engine::Ref<engine::Slider> bar;
    engine::Ref<engine::Text> raceText, boxText;
    bool hiding = false;  ///< the last call was Hide
};

}  // namespace game
