#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/services/HapticsBackend.h"

namespace engine {

/// A backend for tests: appends the name of every effect played to a shared log.
class RecordingHaptics : public HapticsBackend {
public:
    explicit RecordingHaptics(std::shared_ptr<std::vector<std::string>> log) : played(std::move(log)) {}
    void HeavyImpact() override { played->push_back("HeavyImpact"); }

private:
    std::shared_ptr<std::vector<std::string>> played;  ///< shared with the test, which reads it
};

}  // namespace engine
