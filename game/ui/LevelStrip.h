#pragma once
// The main menu's strip of five level boxes: the group of five that holds the stored level; a section of
// the UI that holds its parts and sprites. Passed levels are smaller and show the completed sprite, the
// current one pulses, coming ones show the next sprite; the fifth box is a boss level with a skull and
// boxes 2 and 4 carry keys while they are ahead. GUIManager adds it to the section's object and hands on.
#include <functional>
#include <memory>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct Sprite;
class TweenSystem;
}  // namespace engine

namespace game {

class ControlsHint;

class LevelStrip : public engine::Component {
public:
    static constexpr int LevelCount = 5;
    static constexpr float LevelsAnimDuration = 0.25f;
    static constexpr bool BossLevelActive = true;
    static constexpr bool KeysLevelsActive = true;
    static constexpr int KeyLevelsDivider = 2;

    std::shared_ptr<const engine::Sprite> _levelCompletedSprite;
    std::shared_ptr<const engine::Sprite> _levelNextSprite;
    std::shared_ptr<const engine::Sprite> _levelCurrentSprite;

    /// Loads the sprites and finds the parts; `hint` is the controls hint that the outro hides. A missing
    /// sprite or part fails, naming it.
    void FindParts(engine::Ref<ControlsHint> hint);
    /// Shows the group of five that holds `level`; `shown` runs when the intro has finished. Nothing, and
    /// false, if the strip shows already.
    bool Show(int level, std::function<void()> shown);
    void Hide();

private:
    engine::TweenSystem& Tweens() const;

    engine::Ref<ControlsHint> controlsHint;
};

}  // namespace game
