#pragma once
// Per-frame input. Backends post raw events at any time; at the start of each frame the Input system
// turns the queue into this frame's state. A frame shows at most one transition of each button, finger
// and key: an event that would be a second one (a release in the frame of its press) waits for the next
// frame with everything after it, so a quick tap still shows its press and its release, each with its
// own position.
#include <deque>
#include <memory>
#include <vector>
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace engine {

class Input : public System {
public:
    /// Queues an event; it is seen from the next frame on.
    void Post(const InputEvent& event) { queue.push_back(event); }
    /// Adds a source polled every frame before the queue is read.
    void AddSource(std::unique_ptr<InputSource> source) { sources.push_back(std::move(source)); }

    /// The primary pointer (mouse button or first finger, as the backend reports it).
    bool pointerPressed() const { return pressed; }    ///< went down this frame
    bool pointerReleased() const { return released; }  ///< went up this frame
    bool pointerHeld() const { return held; }
    Vec2 pointerPosition() const { return position; }

    /// Fingers on the screen this frame, in the order they went down; ended ones stay for this frame.
    const std::vector<Touch>& touches() const { return fingers; }
    int touchCount() const { return static_cast<int>(fingers.size()); }

    bool GetKeyDown(Key key) const { return Has(keysDown, key); }  ///< went down this frame
    bool GetKey(Key key) const { return Has(keysHeld, key); }      ///< is held
    bool GetKeyUp(Key key) const { return Has(keysUp, key); }      ///< went up this frame
    /// Whether a keyboard key (not a pad's button) has gone down since the run began.
    bool keyboardUsed() const { return keyboardSeen; }
    /// Whether a pointer or a finger has moved or pressed since the run began.
    bool pointerUsed() const { return pointerSeen; }
    /// Whether the window has the player's attention; true until a backend says otherwise.
    bool hasFocus() const { return focused; }
    /// The focus changed in this frame.
    bool focusChanged() const { return focusFlipped; }

    void OnInput(World& world) override;

private:
    static bool Has(const std::vector<Key>& keys, Key key);
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& e);
    Touch* FindFinger(int id);

    std::deque<InputEvent> queue;
    std::vector<std::unique_ptr<InputSource>> sources;
    std::vector<InputEvent> polled;  // scratch

    bool pressed = false, released = false, held = false;
    Vec2 position;
    std::vector<Touch> fingers;
    std::vector<int> fingersChanged;  // fingers that began or ended this frame
    std::vector<Key> keysDown, keysUp, keysHeld;
    bool focused = true;
    bool keyboardSeen = false;
    bool pointerSeen = false;
    bool focusFlipped = false;
};

}  // namespace engine
