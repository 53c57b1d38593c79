#pragma once
// The main menu's looping controls hint, in four kinds: a section of the UI that holds its parts and its
// loops. Its loops carry string ids, so that the outro can put them back to their start and stop them
// without holding on to them. GUIManager adds it to the section's object and calls Show and Hide, and
// says when to name the keys as well.
#include <string>
#include <string_view>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/ControllerType.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Sequence;
class Text;
class TweenSystem;
}  // namespace engine

namespace game {

class ControlsHint : public engine::Component {
public:
    static constexpr std::string_view ControllerUiTitle = "DRAG TO MOVE";
    static constexpr float ControlSectionFadeInDuration = 0.5f;
    static constexpr float ControllerUiFingerSpeed = 1;
    /// The keys line in puzzle mode, which has Undo as well.
    static constexpr std::string_view kPuzzleKeys = "Keys: Tab picks, arrows swipe, U undoes";

    game::ControllerType ControllerType = game::ControllerType::DragSideWays;  ///< nothing changes it in play
    engine::Ref<engine::Sequence> _fingerSeq;  ///< the HoldToPlay loop, while it plays

    /// Finds the parts under the section's object; a missing one fails, naming it.
    void FindParts();
    /// Shows the hint of kind ControllerType; nothing if it shows already.
    void Show();
    /// Fades the hint out; then puts its loops back to their start and hides the section.
    void Hide();
    /// Shows or hides the line that names the keys (while the hint shows).
    void MentionKeys(bool value);
    /// Returns every tween with this id to its start and kills it.
    static void KillObjAnimLoop(engine::TweenSystem& tweens, const std::string& animName);

private:
    engine::TweenSystem& Tweens() const;

    engine::Ref<engine::Image> arrow, finger, area, infinity;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> keys;
};

}  // namespace game
