#pragma once

namespace engine {

/// Keyboard keys, by what is printed on them, and game pad buttons. Backends map their own codes onto these.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    Shift,  ///< either shift key
    F11,
    // Game pad buttons, from any connected pad; a stick pushed past its dead zone counts as held.
    PadA, PadB, PadStart, PadLeft, PadRight, PadUp, PadDown,
    LeftStickLeft, LeftStickRight, LeftStickUp, LeftStickDown,
    RightStickLeft, RightStickRight, RightStickUp, RightStickDown,
};

/// A key of a keyboard, as against a pad's button or stick.
constexpr bool IsKeyboardKey(Key key) { return key != Key::Unknown && key < Key::PadA; }

}  // namespace engine
