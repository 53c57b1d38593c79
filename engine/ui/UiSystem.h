#pragma once
// Drives the canvases. At the start of every frame it lays them out; after the frame's Updates (with the
// routines) it hands the pointer to buttons, so that it reads this frame's pointer whatever order the
// systems were added in. On a pointer press the topmost raycast target under the point is found
// (canvases by sorting order, graphics in reverse draw order; inactive objects, disabled graphics and
// non-targets skipped), and the nearest button on its object or above gets the press; on the release the
// same button gets it too, with whether the pointer is still over it.
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Button;
class Canvas;
class Graphic;

class UiSystem final : public System {
public:
    /// The world's UI system, added on first use.
    static UiSystem& In(World& world);

    /// Canvases register when they are enabled; registering again is harmless.
    void Register(Canvas& canvas);
    /// The active and enabled canvases in draw order: by sorting order, then in the order they registered.
    std::vector<Canvas*> Canvases() const;
    /// The topmost raycast target at a point in screen pixels, or nullptr.
    Graphic* Raycast(Vec2 point) const;
    /// The button that a press at this point goes to, or nullptr.
    Button* ButtonAt(Vec2 point) const;

    void OnInput(World& world) override;
    void OnRoutines(World& world) override;

private:
    std::vector<Ref<Canvas>> canvases;  // in the order they registered; destroyed ones pruned on registering
    Ref<Button> pressed;                // the button the pointer went down on, until it goes up
};

}  // namespace engine
