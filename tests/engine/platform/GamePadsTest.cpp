// Game pads as keys, on a virtual pad that SDL plugs in and out like a real one.
#include "engine/platform/GamePads.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> Pump(GamePads& pads) {
    SDL_GameControllerUpdate();
    std::vector<InputEvent> made;
    for (SDL_Event e; SDL_PollEvent(&e);) pads.Handle(e, made);
    std::vector<std::string> out;
    for (const InputEvent& e : made)
        out.push_back(std::string(e.type == InputEvent::Type::KeyDown ? "down " : "up ") +
                      std::to_string(static_cast<int>(e.key)));
    return out;
}

std::string Down(Key k) { return "down " + std::to_string(static_cast<int>(k)); }
std::string Up(Key k) { return "up " + std::to_string(static_cast<int>(k)); }

TEST(GamePads, AVirtualPadIsHotPluggedAndItsButtonsAndSticksBecomeKeys) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    GamePads pads;
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here: " << SDL_GetError();
    Pump(pads);
    ASSERT_EQ(pads.connected(), 1u);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Pump(pads), std::vector<std::string>{Down(Key::PadA)});
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(Pump(pads), std::vector<std::string>{Up(Key::PadA)});

    // Past the dead zone the stick holds its key; a small return keeps it, a full one lets go.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(Pump(pads), std::vector<std::string>{Down(Key::LeftStickLeft)});
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -12000);
    EXPECT_TRUE(Pump(pads).empty());
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(Pump(pads), (std::vector<std::string>{Up(Key::LeftStickLeft), Down(Key::LeftStickRight)}));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, -30000);
    EXPECT_EQ(Pump(pads), std::vector<std::string>{Down(Key::RightStickUp)});

    // Pulled out while held: what it held is let go.
    SDL_JoystickDetachVirtual(device);
    const std::vector<std::string> gone = Pump(pads);
    EXPECT_EQ(pads.connected(), 0u);
    EXPECT_EQ(gone, (std::vector<std::string>{Up(Key::LeftStickRight), Up(Key::RightStickUp)}));
}

}  // namespace
}  // namespace engine
