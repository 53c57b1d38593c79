#include "engine/platform/GamePads.h"

#include <SDL.h>
#include <cmath>

namespace engine {

namespace {

constexpr uint16_t kRumbleStrength = 0xffff;
constexpr uint32_t kRumbleMilliseconds = 150;

Key ButtonKey(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    default: return Key::Unknown;
    }
}

// The keys of one stick axis, for its negative and positive ends (SDL's y grows downwards).
struct AxisKeys {
    Key negative, positive;
};
constexpr AxisKeys kAxisKeys[4] = {{Key::LeftStickLeft, Key::LeftStickRight},
                                   {Key::LeftStickUp, Key::LeftStickDown},
                                   {Key::RightStickLeft, Key::RightStickRight},
                                   {Key::RightStickUp, Key::RightStickDown}};

class PadRumble final : public HapticsBackend {
public:
    explicit PadRumble(GamePads& gamePads) : pads(gamePads) {}
    void HeavyImpact() override { pads.Rumble(); }
    bool ready() const override { return pads.connected() > 0; }

private:
    GamePads& pads;
};

}  // namespace

GamePads::GamePads() : available(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamePads::~GamePads() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    // The subsystem is quit only if its start succeeded, since SDL counts starts and quits, and
    // only after the controllers are closed.
    if (available) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // The added event carries a device index, while later events carry an instance id, so the
        // id is asked from the opened controller and becomes the map key.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
            pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = Pad{c};
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
            // Whatever it held is let go.
            for (int axis = 0; axis < 4; ++axis) Axis(it->second, axis, 0, out);
            SDL_GameControllerClose(it->second.controller);
            pads.erase(it);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons without an engine key make no event.
        if (const Key key = ButtonKey(e.cbutton.button); key != Key::Unknown)
            out.push_back(InputEvent::KeyPress(e.type == SDL_CONTROLLERBUTTONDOWN ? T::KeyDown : T::KeyUp, key));
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (auto it = pads.find(e.caxis.which); it != pads.end()) {
            // The order matches kAxisKeys and Pad::stick; other axes, such as the triggers, match
            // nothing here.
            static constexpr int kAxes[4] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                             SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY};
            for (int axis = 0; axis < 4; ++axis)
                if (kAxes[axis] == e.caxis.axis) Axis(it->second, axis, e.caxis.value, out);
        }
        break;
    default: break;
    }
}

void GamePads::Axis(Pad& pad, int axis, int16_t value, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    const float v = static_cast<float>(value) / 32767.0f;
    int8_t& state = pad.stick[axis];
    // Between the two thresholds the old direction stays, so a stick trembling near one of them
    // does not flicker: 0.6 presses, 0.4 keeps holding, 0.2 releases.
    int8_t next = state;
    if (std::abs(v) >= kPushed) next = v > 0 ? 1 : -1;
    else if (std::abs(v) < kReleased) next = 0;
    if (next == state) return;
    const AxisKeys keys = kAxisKeys[axis];
    // A stick thrown from one end to the other in a single event first releases the old key, then
    // presses the new one, so both ends are never held together.
    if (state != 0) out.push_back(InputEvent::KeyPress(T::KeyUp, state > 0 ? keys.positive : keys.negative));
    if (next != 0) out.push_back(InputEvent::KeyPress(T::KeyDown, next > 0 ? keys.positive : keys.negative));
    state = next;
}

void GamePads::Rumble() {
    // A new rumble replaces one still running on the same pad.
    for (auto& [id, pad] : pads) SDL_GameControllerRumble(pad.controller, kRumbleStrength, kRumbleStrength, kRumbleMilliseconds);
}

std::unique_ptr<HapticsBackend> GamePads::RumbleBackend() { return std::make_unique<PadRumble>(*this); }

}  // namespace engine
