#pragma once
// What an Animator plays: its parameters, and layers of named looping states with the transitions
// between them. The description is plain data; Animator holds the playing side. In a template:
//
//   { "type": "Animator", "controller": {
//       "parameters": [ { "name": "Walking", "type": "Bool" }, { "name": "Win", "type": "Int" } ],
//       "layers": [ { "name": "Base",
//                     "states": [ { "name": "Idle", "length": 1 }, { "name": "Walk", "length": 0.8 } ],
//                     "transitions": [ { "from": "Idle", "to": "Walk", "parameter": "Walking", "mode": "If" },
//                                      { "to": "Idle", "parameter": "Walking", "mode": "IfNot" } ] } ] } }
//
// A transition without "from" leaves any state. Names that refer to nothing are load errors.
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/assets/DecodeContext.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// How a transition tests its parameter: If and IfNot for Bool and Trigger, Greater and Less for Int
/// and Float, Equals and NotEqual for Int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  ///< the start value; Bool and Trigger start set when it is not 0
};

struct AnimatorState {
    std::string name;
    float length = 1;  ///< seconds for one loop of the clip
};

struct AnimatorTransition {
    std::string from;  ///< the state it leaves; empty for any state but `to` itself
    std::string to;
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;  ///< for the comparing modes
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;  ///< the first is where the layer starts
    std::vector<AnimatorTransition> transitions;  ///< tried in order; the first that holds is taken
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    struct Fault {
        std::string pointer;  ///< JSON pointer below the controller, "/layers/0/transitions/1/to"
        std::string what;
    };
    /// The first inconsistency: duplicate names, a layer without states, a length not above 0, a
    /// transition naming an unknown state or parameter, a mode that does not fit its parameter.
    std::optional<Fault> Check() const;

    const AnimatorParameter* FindParameter(std::string_view name) const;
};

/// Controllers are decoded as records and then checked as a whole, so a fault names file and pointer.
template <> struct FieldCodec<AnimatorController> {
    template <class Registry> static FieldDecoder<AnimatorController> Make(const Registry& registry) {
        const auto& fields = registry.template RecordFields<AnimatorController>();
        return [&fields](const nlohmann::json& value, DecodeContext& ctx) {
            FieldWriter<AnimatorController> write = fields.Decode(value, ctx);
            // A controller holds no object references, so it can be built here without objects.
            AnimatorController probe;
            write(probe, {});
            if (auto fault = probe.Check()) {
                auto step = ctx.At(ctx.pointer() + fault->pointer);
                ctx.Fail(fault->what);
            }
            return write;
        };
    }
};

}  // namespace engine
