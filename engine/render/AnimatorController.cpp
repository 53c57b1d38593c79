/*
 * Looks up controller parameters and checks that a description is consistent. Check goes through
 * the parameters, then each layer's states and then its transitions, and returns the first fault
 * with a JSON pointer to it. The decoder uses that pointer to place load errors, and Animator
 * relies on a passed check when it indexes states and divides by lengths.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Says which value a mode can test: the flag for If and IfNot, a number for the ordering modes, a
// whole number for equality.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

bool HasState(const AnimatorLayer& layer, std::string_view name) {
    return std::any_of(layer.states.begin(), layer.states.end(),
                       [name](const AnimatorState& s) { return s.name == name; });
}

}  // namespace

// Returns the element itself, not a copy, because Check compares its address and Animator turns it
// into an index. The pointer is good only while the vector is neither resized nor replaced.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<AnimatorController::Fault> AnimatorController::Check() const {
    // The lookup yields the first entry of a name, so a later duplicate gets a different address
    // back. For names A, B, A the fault is at /parameters/2/name.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (FindParameter(parameters[i].name) != &parameters[i])
            return Fault{fmt::format("/parameters/{}/name", i),
                         fmt::format("parameter \"{}\" is declared twice", parameters[i].name)};
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const std::string at = fmt::format("/layers/{}", l);
        if (layer.states.empty()) return Fault{at + "/states", "a layer needs at least one state"};
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            // State names need to be unique only within their layer; two layers may use the same
            // one.
            for (size_t earlier = 0; earlier < s; ++earlier)
                if (layer.states[earlier].name == state.name)
                    return Fault{fmt::format("{}/states/{}/name", at, s),
                                 fmt::format("state \"{}\" is declared twice", state.name)};
            // Written as a negation so that NaN is refused too, which a test for 0 or less would
            // let through.
            if (!(state.length > 0))
                return Fault{fmt::format("{}/states/{}/length", at, s), "the length must be above 0"};
        }
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            const std::string here = fmt::format("{}/transitions/{}", at, t);
            if (!tr.from.empty() && !HasState(layer, tr.from))
                return Fault{here + "/from", fmt::format("no state \"{}\" on this layer", tr.from)};
            if (!HasState(layer, tr.to))
                return Fault{here + "/to", fmt::format("no state \"{}\" on this layer", tr.to)};
            // Found before the mode is tested, because whether a mode fits depends on the
            // parameter's type.
            const AnimatorParameter* p = FindParameter(tr.parameter);
            if (!p) return Fault{here + "/parameter", fmt::format("no parameter \"{}\"", tr.parameter)};
            if (!ModeFits(tr.mode, p->type))
                return Fault{here + "/mode", fmt::format("the mode does not fit parameter \"{}\"", tr.parameter)};
        }
    }
    return std::nullopt;
}

}  // namespace engine
