#pragma once
#include <vector>
#include "engine/input/InputEvent.h"

namespace engine {

/// Something the Input system polls at the start of each frame (a script, a replay).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events due at `realSeconds` (simulated real time since start-up).
    virtual void Poll(double realSeconds, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
