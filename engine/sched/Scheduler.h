#pragma once
// Routines and per-object timers keyed by name, resumed in the frame loop's routine phase.
// Due items run in the order they were scheduled (a routine's place is that of its latest wait). Work
// scheduled while the phase runs waits for a later frame. Everything dies silently with its owner
// object (from the moment Destroy marks it) and keeps running while the owner is inactive; exceptions
// are logged with the owner's name, the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/sched/Routine.h"

namespace engine {

/// A weak, copyable handle to a started routine. Harmless to use after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Stops the routine: it is never resumed again. Stopping an ended routine does nothing.
    void Stop() const;
    /// True while the routine waits to be resumed (or is running right now).
    bool IsRunning() const;

private:
    friend class Scheduler;
    struct Status {
        Ref<GameObject> owner;
        bool over = false;  // finished, failed or stopped
    };
    explicit RoutineHandle(std::weak_ptr<Status> s) : status(std::move(s)) {}
    std::weak_ptr<Status> status;
};

class Scheduler : public System {
public:
    explicit Scheduler(World& world);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The scheduler added to this world; throws std::logic_error when there is none.
    static Scheduler& Of(World& world);

    /// Takes over a routine created by calling a routine function (its first step has run already).
    RoutineHandle StartRoutine(GameObject& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    /// Stops every routine of owner; its timers are left alone.
    void StopAllRoutines(const GameObject& owner);

    /// Calls callback once after `delay` seconds of scaled time. A pending timer of the same name on the
    /// same object is replaced.
    void Invoke(GameObject& owner, std::string_view name, float delay, std::function<void()> callback);
    void CancelInvoke(const GameObject& owner, std::string_view name);
    bool IsInvoking(const GameObject& owner, std::string_view name) const;

    void OnRoutines(World& world) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct Item {
        Ref<GameObject> owner;
        RoutineWait wait;
        double due = 0;             // on the clock of `wait`
        int64_t scheduledFrame = 0; // an item is never due in the frame it was scheduled
        Routine routine;            // empty for a timer
        std::shared_ptr<RoutineHandle::Status> status;  // routines only
        std::string name;           // timers only
        std::function<void()> callback;
        bool over = false;          // ran, cancelled or stopped: swept after the phase
    };
    void Schedule(Item item);
    bool IsDue(const Item& item) const;
    bool IsOver(const Item& item) const;
    /// Reports what escaped a routine's step, then queues it again or ends it.
    void AfterStep(Item& item);
    void Sweep();
    template <class F> void ForEachItem(F&& f);
    template <class F> void ForEachItem(F&& f) const;

    World* ownerWorld;
    std::vector<Item> items;     // schedule order
    std::vector<Item> incoming;  // scheduled while `items` is walked
    bool walking = false;
};

}  // namespace engine
