#pragma once
// One engine instance: the scene, the clocks, the random source, the log, the trace bus and the systems
// (physics, scheduler, tweens, input, audio, render...) that the frame loop drives in a fixed order:
//   1. input  2. fixed steps (Starts still pending, FixedUpdate, then each system's fixed step: physics
//   and its contact events)  3. Start, then Update  4. routines and timers  5. tweens
//   6. pending destructions (timed ones that are due, then all marked objects)  7. render
#include <exception>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

class World;

/// An engine service driven by the frame loop. Each hook runs at its place in the frame.
class System {
public:
    virtual ~System() = default;
    virtual void OnInput(World&) {}
    virtual void OnFixedStep(World&) {}  ///< after every FixedUpdate of the step
    virtual void OnRoutines(World&) {}
    virtual void OnTweens(World&) {}
    virtual void OnRender(World&) {}
    /// Just before a GameObject is deleted (its subtree goes too, each object reported).
    virtual void OnObjectDestroyed(GameObject&) {}
};

class World {
public:
    explicit World(uint64_t seed = 1);
    /// Deletes the objects first (no behaviour callbacks; systems are told), then the systems, newest first.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() { return *ownScene; }
    Time& time() { return clock; }
    Random& random() { return rng; }
    Log& log() { return ownLog; }
    TraceBus& trace() { return bus; }

    /// Systems run in the order they were added, within each hook. One per type.
    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemsByType[std::type_index(typeid(T))] = system.get();
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const {
        auto it = systemsByType.find(std::type_index(typeid(T)));
        return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& AllSystems() const { return systems; }

    /// Each system's OnObjectDestroyed, for the Scene.
    void TellSystemsDestroyed(GameObject& object) {
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnObjectDestroyed(object);
    }

    /// One frame of `realSeconds` (headless runs pass 1/60). Fixed steps of Time::kFixedDeltaTime run as
    /// often as the accumulated scaled time asks, at most Time::kMaxFixedStepsPerFrame; the rest is dropped.
    void Frame(float realSeconds);

    /// Runs f; an exception is logged as an error "Ball: Update: what" (object name, callback, message;
    /// without a context just "Update: what") and swallowed.
    template <class F> void Guard(const GameObject* context, std::string_view callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(context, callback, e.what());
        } catch (...) {
            ReportException(context, callback, "unknown exception");
        }
    }
    void ReportException(const GameObject* context, std::string_view callback, std::string_view what);

    /// The game asks to end the run; the frame loop that drives the world stops after this frame.
    void RequestQuit() { quitAsked = true; }
    bool quitRequested() const { return quitAsked; }

private:
    template <class Hook> void EachSystem(Hook hook);

    Time clock;
    Random rng;
    TraceBus bus;
    Log ownLog{&bus};
    std::unique_ptr<Scene> ownScene;
    std::vector<std::unique_ptr<System>> systems;
    std::unordered_map<std::type_index, System*> systemsByType;
    double fixedAccumulator = 0;
    bool quitAsked = false;
};

}  // namespace engine
