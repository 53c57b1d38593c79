/*
 * Plays a controller as a set of layered state machines. SetController accepts only a description
 * that passes its Check, then sizes two vectors to match it: one value per parameter and one
 * playing position per layer, each found by the same index as its entry in the description. The
 * setters and getters reach a value through Lookup, which checks name and type. Advance moves each
 * layer's time and asks Holds whether a transition's condition is met by those values, leaning on
 * what Check has already ruled out.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <stdexcept>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace engine {
namespace {

// Because floor rounds towards minus infinity, negative times wrap forwards: 2.25 gives 0.25 and
// -0.25 gives 0.75. NaN fails the comparison below and comes out as 0.
float Wrap01(float t) {
    const float wrapped = t - std::floor(t);
    // A value a hair below a whole number can round up to 1 itself.
    return wrapped < 1.0f ? wrapped : 0.0f;
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

void Animator::Awake() {
    if (auto* system = world().GetSystem<AnimationSystem>()) system->Add(*this);
}

void Animator::SetController(AnimatorController value) {
    // Checked before any member is touched, so a throw leaves the previous controller playing as
    // it was.
    if (auto fault = value.Check())
        throw std::invalid_argument(fmt::format("Animator::SetController: {}: {}", fault->pointer, fault->what));
    // From here on the sizes must come from description, since value has been moved from.
    description = std::move(value);
    values.assign(description.parameters.size(), Value{});
    for (size_t i = 0; i < values.size(); ++i) {
        const float start = description.parameters[i].defaultValue;
        // All three fields are filled whatever the type, and the parameter's type decides which
        // one is read. A default of 2.6 gives number 2.6, integer 3 and a set flag; 0.4 gives
        // integer 0 but still a set flag.
        values[i] = {start, static_cast<int>(std::lround(start)), start != 0};
    }
    // Position zero is a valid state for every layer because Check refuses a layer without states.
    layers.assign(description.layers.size(), Playing{});
}

void Animator::Warn(const std::string& message) const {
    world().log().Warning("render", fmt::format("{}: Animator: {}", gameObject().name(), message));
}

int Animator::Lookup(std::string_view name, std::string_view operation,
                     std::initializer_list<AnimatorParameterType> types) const {
    // Names are unique in a checked controller, so the first match settles the answer: a wrong
    // type ends the search instead of trying later entries.
    const auto& params = description.parameters;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].name != name) continue;
        for (AnimatorParameterType t : types)
            if (params[i].type == t) return static_cast<int>(i);
        Warn(fmt::format("{}: parameter \"{}\" is of type {}", operation, name, TypeName(params[i].type)));
        return -1;
    }
    Warn(fmt::format("{}: no parameter \"{}\"", operation, name));
    return -1;
}

bool Animator::HasParameter(std::string_view name) const { return description.FindParameter(name) != nullptr; }

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Lookup(name, "SetBool", {AnimatorParameterType::Bool}); i >= 0) values[i].flag = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Lookup(name, "SetInteger", {AnimatorParameterType::Int}); i >= 0) values[i].integer = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Lookup(name, "SetFloat", {AnimatorParameterType::Float}); i >= 0) values[i].number = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Lookup(name, "SetTrigger", {AnimatorParameterType::Trigger}); i >= 0) values[i].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Lookup(name, "ResetTrigger", {AnimatorParameterType::Trigger}); i >= 0) values[i].flag = false;
}

bool Animator::GetBool(std::string_view name) const {
    // Trigger is allowed here though SetBool refuses it; both types keep their state in flag.
    int i = Lookup(name, "GetBool", {AnimatorParameterType::Bool, AnimatorParameterType::Trigger});
    return i >= 0 && values[i].flag;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Lookup(name, "GetInteger", {AnimatorParameterType::Int});
    return i >= 0 ? values[i].integer : 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Lookup(name, "GetFloat", {AnimatorParameterType::Float});
    return i >= 0 ? values[i].number : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer < -1 || layer >= layerCount()) {
        Warn(fmt::format("Play: no layer {}", layer));
        return;
    }
    // The layers to search form a half-open range: with three layers, layer 2 gives [2, 3) and -1
    // gives [0, 3).
    const size_t first = layer == -1 ? 0 : static_cast<size_t>(layer);
    const size_t last = layer == -1 ? layers.size() : first + 1;
    for (size_t l = first; l < last; ++l) {
        const auto& states = description.layers[l].states;
        for (size_t s = 0; s < states.size(); ++s) {
            if (states[s].name != stateName) continue;
            // Jumps straight in without consulting transitions or resetting triggers. Naming the
            // current state restarts it at the given time, and a time of 1 wraps to 0.
            layers[l] = {s, Wrap01(normalizedTime)};
            return;
        }
    }
    Warn(fmt::format("Play: no state \"{}\"", stateName));
}

const std::string& Animator::currentStateName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (layer < 0 || layer >= layerCount()) return kNone;
    // The reference points into description, so it does not survive a later SetController.
    return description.layers[layer].states[layers[layer].state].name;
}

float Animator::normalizedTime(int layer) const {
    return layer < 0 || layer >= layerCount() ? 0.0f : layers[layer].time;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    const AnimatorParameter* p = description.FindParameter(transition.parameter);
    if (!p) return false;
    // SlotOf subtracts addresses, so p has to point into description.parameters itself; a copy of
    // the parameter would give a meaningless index.
    const Value& v = values[SlotOf(*p)];
    const float number = p->type == AnimatorParameterType::Int ? static_cast<float>(v.integer) : v.number;
    switch (transition.mode) {
    case AnimatorConditionMode::If: return v.flag;
    case AnimatorConditionMode::IfNot: return !v.flag;
    case AnimatorConditionMode::Greater: return number > transition.threshold;
    case AnimatorConditionMode::Less: return number < transition.threshold;
    // The threshold is stored as a float and rounded to the nearest whole number first, so 2.6
    // compares as 3.
    case AnimatorConditionMode::Equals: return v.integer == static_cast<int>(std::lround(transition.threshold));
    case AnimatorConditionMode::NotEqual: return v.integer != static_cast<int>(std::lround(transition.threshold));
    }
    return false;
}

// Layers run in index order and share the parameter values, so a trigger used by one layer is
// already reset when the next layer looks at it.
void Animator::Advance(float seconds) {
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = description.layers[l];
        Playing& playing = layers[l];
        // With length 0.8, time 0.9 and 0.2 seconds, the sum is 0.9 + 0.25 = 1.15, which wraps to
        // 0.15. Check guarantees a length above 0 for the division.
        playing.time = Wrap01(playing.time + seconds / layer.states[playing.state].length);
        const std::string& current = layer.states[playing.state].name;
        for (const AnimatorTransition& tr : layer.transitions) {
            // An explicit transition from a state to itself does pass and restarts that state;
            // only the any-state form is held back from its own target.
            const bool leaves = tr.from.empty() ? tr.to != current : tr.from == current;
            if (!leaves || !Holds(tr)) continue;
            // p needs no null test, as Holds returns false for a parameter it cannot find.
            if (const AnimatorParameter* p = description.FindParameter(tr.parameter);
                p->type == AnimatorParameterType::Trigger)
                values[SlotOf(*p)].flag = false;
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == tr.to) playing = {s, 0};
            // At most one transition per layer is taken in a call, so a chain from Idle through
            // Walk to a third state needs two calls. Stopping also matters because current still
            // names the state just left.
            break;
        }
    }
}

}  // namespace engine
