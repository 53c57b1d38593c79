#pragma once
// A behaviour that writes "label:Callback" into a shared list, for tests that compare whole logs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::test {

class RecordingBehaviour : public Behaviour {
public:
    RecordingBehaviour(std::vector<std::string>& log, std::string name) : events(&log), label(std::move(name)) {}

    /// Update and FixedUpdate are only logged when asked, so that logs stay short.
    bool recordFrames = false;
    /// Runs after each logged callback with its name ("Awake", "Update", ...), for tests that act there.
    std::function<void(std::string_view)> action;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        if (recordFrames) Record("Update");
    }
    void FixedUpdate() override {
        if (recordFrames) Record("FixedUpdate");
    }
    void OnCollisionEnter(const Collision&) override { Record("OnCollisionEnter"); }
    void OnTriggerEnter(Collider&) override { Record("OnTriggerEnter"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(std::string_view callback) {
        events->push_back(label + ":" + std::string(callback));
        if (action) action(callback);
    }
    std::vector<std::string>* events;
    std::string label;
};

}  // namespace engine::test
