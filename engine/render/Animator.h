#pragma once
// Plays an AnimatorController: each layer is in one state at a normalised time in [0, 1) that grows by
// the frame's scaled time over the state's length and wraps, as clips loop. Parameters are set by game
// code; after the time moves, each layer takes its first transition whose condition holds, entering the
// new state at time 0, and a trigger that a transition used is reset. An any-state transition is not
// taken into the state the layer is already in. Parameters and states that the controller does not
// have are ignored, with a warning in the log; so is a parameter used with the wrong type.
// The world's AnimationSystem moves animators on; without one, time stands still.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Animator : public Behaviour {
public:
    void Awake() override;

    const AnimatorController& controller() const { return description; }
    /// Takes a new controller: parameters return to their defaults and each layer to its first state.
    /// Throws std::invalid_argument for a controller that fails its Check.
    void SetController(AnimatorController value);

    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// False, 0 or 0.0 for a parameter it does not have. GetBool also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    /// Enters `stateName` on `layer` at `normalizedTime` (wrapped into [0, 1)); layer -1 takes the
    /// first layer that has a state of that name.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    int layerCount() const { return static_cast<int>(description.layers.size()); }
    /// The state `layer` is in; "" for a layer it does not have.
    const std::string& currentStateName(int layer = 0) const;
    /// Where the current state of `layer` stands, in [0, 1); 0 for a layer it does not have.
    float normalizedTime(int layer = 0) const;

    /// Moves every layer on by `seconds` of scaled time, then takes the transitions that hold.
    void Advance(float seconds);

private:
    struct Value {
        float number = 0;  // Float
        int integer = 0;   // Int
        bool flag = false; // Bool and Trigger
    };
    struct Playing {
        size_t state = 0;
        float time = 0;
    };

    /// The parameter's index when it exists with one of the allowed types; otherwise a warning and -1.
    int Lookup(std::string_view name, std::string_view operation,
               std::initializer_list<AnimatorParameterType> types) const;
    size_t SlotOf(const AnimatorParameter& p) const {
        return static_cast<size_t>(&p - description.parameters.data());
    }
    bool Holds(const AnimatorTransition& transition) const;
    void Warn(const std::string& message) const;

    AnimatorController description;
    std::vector<Value> values;    // one per controller parameter
    std::vector<Playing> layers;  // one per controller layer
};

}  // namespace engine
