#pragma once
#include <string>
#include <utility>

namespace game {

/// One row of a character's animation table: the animator parameter an animation sets, and its kind.
class AnimationModel {
public:
    AnimationModel(std::string animName, bool isState) : name(std::move(animName)), state(isState) {}

    /// The animator parameter name.
    const std::string& animName() const { return name; }
    /// True for a state parameter (set as a boolean or an integer), false for a trigger.
    bool isState() const { return state; }

private:
    std::string name;
    bool state;
};

}  // namespace game
