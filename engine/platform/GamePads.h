#pragma once
// Game pads through SDL's game controller API: opened when plugged in, closed when pulled out. Their
// buttons come to the engine as keys (Key::PadA and the others); each stick, pushed past its dead zone,
// holds one of the stick keys for its direction. Rumble is what the Haptics service plays on them.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "engine/input/InputEvent.h"
#include "engine/services/HapticsBackend.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GamePads {
public:
    /// A stick counts as pushed beyond this share of its travel, and released below the smaller one.
    static constexpr float kPushed = 0.5f, kReleased = 0.3f;

    GamePads();
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Handles a controller event (others are ignored), appending the input it makes.
    void Handle(const SDL_Event& event, std::vector<InputEvent>& out);
    size_t connected() const { return pads.size(); }
    /// A short strong rumble on every connected pad.
    void Rumble();
    /// A haptics backend that rumbles these pads; it must not outlive them.
    std::unique_ptr<HapticsBackend> RumbleBackend();

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int8_t stick[4] = {0, 0, 0, 0};  ///< left x, left y, right x, right y: -1, 0 or +1 as last reported
    };
    void Axis(Pad& pad, int axis, int16_t value, std::vector<InputEvent>& out);

    bool available = false;              // the controller subsystem started
    std::map<int32_t, Pad> pads;         // by SDL instance id
};

}  // namespace engine
