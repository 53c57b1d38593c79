// Model: one list of pending items in schedule order. A timer is an item until it runs; a routine is an
// item for each of its waits, and moves to the back of the list each time it waits again. While the
// list is walked nothing is inserted into it (new items go to `incoming`) and nothing is removed (ended
// items are only flagged); the list is swept outside the walk, and ended routine frames are destroyed
// only after the list is consistent again, since a frame's locals may call back in here.
#include "engine/sched/Scheduler.h"

#include <stdexcept>

namespace engine {
namespace {

// Frame steps are floats summed in double; a wait due within this margin counts as passed.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void RoutineHandle::Stop() const {
    if (auto s = status.lock()) s->over = true;
}

bool RoutineHandle::IsRunning() const {
    auto s = status.lock();
    return s && !s->over && s->owner && !s->owner->destroyed();
}

Scheduler::Scheduler(World& world) : ownerWorld(&world) {}

Scheduler::~Scheduler() = default;

Scheduler& Scheduler::Of(World& world) {
    if (auto* s = world.GetSystem<Scheduler>()) return *s;
    throw std::logic_error("Scheduler::Of: no Scheduler was added to this world");
}

template <class F> void Scheduler::ForEachItem(F&& f) {
    for (Item& item : items) f(item);
    for (Item& item : incoming) f(item);
}

template <class F> void Scheduler::ForEachItem(F&& f) const {
    for (const Item& item : items) f(item);
    for (const Item& item : incoming) f(item);
}

RoutineHandle Scheduler::StartRoutine(GameObject& owner, Routine routine) {
    auto status = std::make_shared<RoutineHandle::Status>(RoutineHandle::Status{Ref<GameObject>(owner)});
    RoutineHandle handle(status);
    Item item;
    item.owner = Ref<GameObject>(owner);
    item.routine = std::move(routine);
    item.status = std::move(status);
    AfterStep(item);
    return handle;
}

void Scheduler::StopAllRoutines(const GameObject& owner) {
    ForEachItem([&](Item& item) {
        if (item.status && item.owner.Get() == &owner) item.status->over = true;
    });
}

void Scheduler::Invoke(GameObject& owner, std::string_view name, float delay, std::function<void()> callback) {
    CancelInvoke(owner, name);
    Item item;
    item.owner = Ref<GameObject>(owner);
    item.wait = {RoutineWait::Clock::Scaled, delay};
    item.due = ownerWorld->time().time() + delay;
    item.scheduledFrame = ownerWorld->time().frameCount();
    item.name = std::string(name);
    item.callback = std::move(callback);
    Schedule(std::move(item));
}

void Scheduler::CancelInvoke(const GameObject& owner, std::string_view name) {
    ForEachItem([&](Item& item) {
        if (!item.status && item.owner.Get() == &owner && item.name == name) item.over = true;
    });
}

bool Scheduler::IsInvoking(const GameObject& owner, std::string_view name) const {
    bool found = false;
    ForEachItem([&](const Item& item) {
        if (!item.status && !item.over && item.owner.Get() == &owner && !owner.destroyed() && item.name == name)
            found = true;
    });
    return found;
}

void Scheduler::OnObjectDestroyed(GameObject& object) {
    ForEachItem([&](Item& item) {
        if (item.owner.Get() != &object) return;
        item.over = true;
        if (item.status) item.status->over = true;
    });
}

void Scheduler::Schedule(Item item) { (walking ? incoming : items).push_back(std::move(item)); }

bool Scheduler::IsOver(const Item& item) const {
    const GameObject* owner = item.owner.Get();
    return item.over || !owner || owner->destroyed() || (item.status && item.status->over);
}

bool Scheduler::IsDue(const Item& item) const {
    const Time& time = ownerWorld->time();
    if (time.frameCount() <= item.scheduledFrame) return false;
    switch (item.wait.clock) {
        case RoutineWait::Clock::Frame: return true;
        case RoutineWait::Clock::Scaled: return time.time() + kDueTolerance >= item.due;
        case RoutineWait::Clock::Real: return time.realtimeSinceStartup() + kDueTolerance >= item.due;
    }
    return true;
}

void Scheduler::AfterStep(Item& item) {
    Routine::Handle h = item.routine.coroutine;
    if (h && h.promise().error) {
        const std::exception_ptr error = std::exchange(h.promise().error, nullptr);
        ownerWorld->Guard(item.owner.Get(), "routine", [&] { std::rethrow_exception(error); });
    }
    if (item.routine.Done() || IsOver(item)) {
        item.over = true;
        item.status->over = true;
        return;
    }
    const RoutineWait wait = h.promise().wait;
    const Time& time = ownerWorld->time();
    item.wait = wait;
    item.scheduledFrame = time.frameCount();
    item.due = (wait.clock == RoutineWait::Clock::Real ? time.realtimeSinceStartup() : time.time()) + wait.seconds;
    Schedule(std::move(item));
    item.over = true;  // the moved-from husk is swept
}

void Scheduler::OnRoutines(World&) {
    Sweep();
    walking = true;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (IsOver(item) || !IsDue(item)) continue;
        if (item.status) {
            item.routine.coroutine.resume();
            AfterStep(item);
        } else {
            item.over = true;  // before the call, so the callback may schedule the same name again
            const std::function<void()> callback = std::move(item.callback);
            if (callback) ownerWorld->Guard(item.owner.Get(), item.name, callback);
        }
    }
    walking = false;
    Sweep();
    for (Item& item : incoming) items.push_back(std::move(item));
    incoming.clear();
}

void Scheduler::Sweep() {
    bool anyOver = false;
    for (const Item& item : items) anyOver = anyOver || IsOver(item);
    if (!anyOver) return;
    std::vector<Item> kept, ended;
    kept.reserve(items.size());
    for (Item& item : items) {
        if (!IsOver(item)) {
            kept.push_back(std::move(item));
            continue;
        }
        if (item.status) item.status->over = true;
        ended.push_back(std::move(item));
    }
    items.swap(kept);
    // `ended` goes out of scope here, destroying finished routine frames with `items` already consistent.
}

}  // namespace engine
