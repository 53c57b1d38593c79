#pragma once
#include <functional>
#include <optional>
#include <unordered_map>
#include "engine/sched/Scheduler.h"
#include "game/core/TandroBehavior.h"

namespace game {

/// The game's delayed calls: CallAfter runs a callback once after a delay in scaled seconds; a tagged
/// call can be cancelled with StopCall before it runs.
class AnimationManager : public TandroBehavior {
public:
    /// Pending tagged calls, by tag. Only calls with a tag are entered.
    std::unordered_map<int32_t, engine::RoutineHandle> activeCoroutines;

    void Awake() override;
    void Start() override;

    /// A delay of 0 or less runs callThis before this call returns. Reusing a tag replaces the table
    /// entry but does not stop the earlier call.
    void CallAfter(std::function<void()> callThis, float delayTime, std::optional<int32_t> tag = std::nullopt);
    void StopCall(int32_t tag);

private:
    engine::Routine _CallAfter(std::function<void()> callThis, float delayTime, std::optional<int32_t> tag);
};

}  // namespace game
