#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/services/HapticsBackend.h"

namespace engine {

/// A backend for tests: appends the name of every effect played to a shared log.
class RecordingHaptics : public HapticsBackend {
public:
    /// `device`: stands for a phone's own vibration rather than a controller.
    explicit RecordingHaptics(std::shared_ptr<std::vector<std::string>> log, bool device = false)
        : played(std::move(log)), onDevice(device) {}
    void HeavyImpact() override { played->push_back("HeavyImpact"); }
    bool VibratesDevice() const override { return onDevice; }

private:
    std::shared_ptr<std::vector<std::string>> played;  ///< shared with the test, which reads it
    bool onDevice = false;
};

}  // namespace engine
