#include "game/ui/SaveNote.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sched/Scheduler.h"

namespace game {

void SaveNote::FindParts(engine::GameObject& noteObject) {
    note = engine::Ref(&noteObject);
    // The failure is named inside a store write, wherever that runs: only note it here, show it in Update.
    subscription = world().trace().Subscribe([this](const engine::TraceEvent& e) {
        if (e.kind == "store.failed") failed = true;
    });
}

void SaveNote::Update() {
    if (!failed) return;
    failed = false;
    engine::GameObject* shown = note.Get();
    if (!shown) return;
    shown->SetActive(true);
    auto& scheduler = engine::Scheduler::Of(world());
    scheduler.CancelInvoke(gameObject(), "HideSaveNote");
    scheduler.Invoke(gameObject(), "HideSaveNote", kSeconds, [ref = note] {
        if (engine::GameObject* n = ref.Get()) n->SetActive(false);
    });
}

void SaveNote::OnDestroy() {
    if (subscription) world().trace().Unsubscribe(subscription);
}

}  // namespace game
