#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool Input::Has(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Touch* Input::FindFinger(int id) {
    // Finished touches stay listed for one frame and are skipped here, so an id resolves only to a
    // finger still down.
    for (Touch& t : fingers)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return &t;
    return nullptr;
}

void Input::OnInput(World& world) {
    pressed = released = false;
    focusFlipped = false;
    keysDown.clear();
    keysUp.clear();
    fingersChanged.clear();
    std::erase_if(fingers, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : fingers) t.phase = TouchPhase::Stationary;

    for (auto& source : sources) {
        polled.clear();
        source->Poll(world.time().realtimeSinceStartup(), polled);
        queue.insert(queue.end(), polled.begin(), polled.end());
    }
    while (!queue.empty() && Apply(queue.front())) queue.pop_front();
}

bool Input::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    const bool keyOrFocus = e.type == Type::KeyDown || e.type == Type::KeyUp || e.type == Type::FocusLost ||
                            e.type == Type::FocusGained;
    if (!keyOrFocus) pointerSeen = true;
    if (e.type == Type::KeyDown && IsKeyboardKey(e.key)) keyboardSeen = true;
    auto changed = [&](int finger) {
        return std::find(fingersChanged.begin(), fingersChanged.end(), finger) != fingersChanged.end();
    };
    switch (e.type) {
    case Type::PointerDown:
        if (pressed || released) return false;
        if (held) return true;  // no release was reported; this is not a new press
        pressed = held = true;
        position = e.position;
        return true;
    case Type::PointerUp:
        if (pressed || released) return false;
        if (!held) return true;
        released = true;
        held = false;
        position = e.position;
        return true;
    case Type::PointerMove:
        position = e.position;
        return true;
    case Type::TouchDown:
        if (changed(e.finger)) return false;
        if (FindFinger(e.finger)) return true;  // a backend repeating itself
        fingers.push_back({e.finger, e.position, TouchPhase::Began});
        fingersChanged.push_back(e.finger);
        return true;
    case Type::TouchMove:
        if (Touch* t = FindFinger(e.finger)) {
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        return true;
    case Type::TouchUp:
    case Type::TouchCancel:
        if (changed(e.finger)) return false;
        if (Touch* t = FindFinger(e.finger)) {
            t->position = e.position;
            t->phase = e.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
            fingersChanged.push_back(e.finger);
        }
        return true;
    case Type::KeyDown:
        if (Has(keysDown, e.key) || Has(keysUp, e.key)) return false;
        if (Has(keysHeld, e.key)) return true;  // key repeat
        keysDown.push_back(e.key);
        keysHeld.push_back(e.key);
        return true;
    case Type::KeyUp:
        if (Has(keysDown, e.key) || Has(keysUp, e.key)) return false;
        if (std::erase(keysHeld, e.key) > 0) keysUp.push_back(e.key);
        return true;
    case Type::FocusLost:
    case Type::FocusGained: {
        const bool gained = e.type == Type::FocusGained;
        if (gained == focused) return true;
        if (focusFlipped) return false;
        focused = gained;
        focusFlipped = true;
        // Keys held when the window goes away never report their release.
        if (!gained) {
            keysUp.insert(keysUp.end(), keysHeld.begin(), keysHeld.end());
            keysHeld.clear();
        }
        return true;
    }
    }
    return true;
}

}  // namespace engine
