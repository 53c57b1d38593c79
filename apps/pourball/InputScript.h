#pragma once
// Timed input for headless runs, read from JSON lines, one step per line:
//
//   {"t": 0.5, "event": "pointer_down", "x": 240, "y": 300}
//   {"t": 0.6, "event": "pointer_move", "x": 300, "y": 300}
//   {"t": 0.7, "event": "pointer_up", "x": 420, "y": 300}
//   {"t": 1.0, "event": "touch_began", "finger": 1, "x": 240, "y": 300}
//   {"t": 1.2, "event": "touch_ended", "finger": 1, "x": 240, "y": 480}
//   {"t": 2.0, "event": "key_down", "key": "H"}
//   {"t": 3.0, "event": "swipe", "cell": [1, 5], "direction": "Right", "pixels": 200, "duration": 0.15}
//
// "t" is simulated real time since start-up. A swipe starts at the screen point where the main camera
// shows board cell [i, j] (x = i, z = j, ball height) and runs as a pointer press, moves and release.
// Blank lines are skipped.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "engine/input/InputEvent.h"
#include "game/pieces/Direction.h"
#include "game/pieces/SwipeDelta.h"

namespace pourball {

/// A bad script: "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A swipe on a board cell, turned into screen points when it is due.
struct CellSwipe {
    int i = 0, j = 0;
    game::Direction direction = game::Direction::Right;
    float pixels = game::kSwipePixels;     ///< travel on the screen axis of the direction
    double seconds = game::kSwipeSeconds;  ///< press to release
};

struct ScriptStep {
    double at = 0;  ///< simulated real seconds since start-up
    int line = 0;   ///< where it was written
    std::variant<engine::InputEvent, CellSwipe> action;
};

struct InputScript {
    std::vector<ScriptStep> steps;  ///< in file order

    /// Throws ScriptError naming the file and line of the first fault.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    /// Throws ScriptError when the file cannot be read or holds a fault.
    static InputScript Read(const std::filesystem::path& file);
    /// The time of the last step, 0 for an empty script.
    double end() const;
};

}  // namespace pourball
