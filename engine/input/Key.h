#pragma once

namespace engine {

/// Keyboard keys, by what is printed on them. Backends map their own codes onto these.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Backspace, Tab,
    Left, Right, Up, Down,
};

}  // namespace engine
