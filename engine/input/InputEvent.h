#pragma once
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

/// One raw event as a platform backend or a script reports it. Positions are in pixels of the render
/// resolution, y up.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, FocusLost, FocusGained };
    Type type = Type::PointerMove;
    Vec2 position;
    int finger = 0;  ///< touch events: the finger's id, stable while it touches
    Key key = Key::Unknown;

    static InputEvent Pointer(Type type, Vec2 position) { return {type, position, 0, Key::Unknown}; }
    static InputEvent Touch(Type type, int finger, Vec2 position) { return {type, position, finger, Key::Unknown}; }
    static InputEvent KeyPress(Type type, Key key) { return {type, {}, 0, key}; }
    /// The window lost or regained the player's attention (another window took focus, or it was minimised).
    static InputEvent Focus(bool gained) { return {gained ? Type::FocusGained : Type::FocusLost, {}, 0, Key::Unknown}; }
};

}  // namespace engine
