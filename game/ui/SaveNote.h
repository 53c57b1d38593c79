#pragma once
// The note that progress could not be saved: shown for a few seconds each time the store names a failed
// write (once per spell of failures), on every platform, so a full disk is never met in silence. A
// section of the UI: GUIManager adds it to the canvas and gives it the note's object.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class SaveNote : public engine::Behaviour {
public:
    static constexpr float kSeconds = 5.0f;  ///< how long the note stays

    /// Holds the note's object and starts listening for the store's failures.
    void FindParts(engine::GameObject& note);
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> note;
    int subscription = 0;
    bool failed = false;  ///< set by the trace listener, shown by the next Update
};

}  // namespace game
