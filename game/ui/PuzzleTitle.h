#pragma once
// The main menu's heading in a puzzle, where the ladder shows its level strip: the puzzle's name ("Easy
// 7", "Daily puzzle 2027-01-03", a file's own name), its best stars and the length of its shortest win.
// Like the strip, its intro publishes the main menu and its outro takes the controls hint away.
#include <functional>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Store;
class TweenSystem;
}  // namespace engine

namespace game {

class ControlsHint;
class PuzzleSession;

class PuzzleTitle : public engine::Component {
public:
    static constexpr float kFade = 0.25f;

    /// Finds the parts; `hint` is the controls hint that the outro hides. A missing part fails, naming it.
    void FindParts(engine::Ref<ControlsHint> hint);
    /// Shows `puzzle` with its record in `store`; `shown` runs when the intro has finished. Nothing, and
    /// false, if the title shows already.
    bool Show(const PuzzleSession& puzzle, const engine::Store& store, std::function<void()> shown);
    void Hide();

    /// How the menu names a puzzle: a pack's "easy-07" as "Easy 7", a day's date as "Daily puzzle DATE".
    static std::string Heading(const std::string& name, bool daily);

private:
    engine::TweenSystem& Tweens() const;

    engine::Ref<ControlsHint> controlsHint;
};

}  // namespace game
