#pragma once
// Fits the canvas's direct child "SafeArea" to the screen's safe area, so that the UI under it keeps
// clear of notches and rounded corners. Every instance registers in one shared list; only the first live
// one watches the screen each frame: it re-fits every instance when the safe area changes, and raises
// OnResolutionOrOrientationChanged when the orientation (on mobile platforms) or the resolution changes.
// The screen is snapshotted once, by the first instance ever created in a run. The shared list and
// snapshot belong to the run (SafeAreaWatch, in its game context).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Screen.h"
#include "game/ui/SafeAreaWatch.h"

namespace engine {
class Canvas;
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace game {

class UISafeArea : public engine::Behaviour {
public:
    /// What every instance of the run shares.
    static SafeAreaWatch& Shared(engine::World& world);

    engine::Ref<engine::Canvas> canvas;               ///< the canvas on the same object
    engine::Ref<engine::RectTransform> rectTransform; ///< the object's own rectangle; stored, not read
    engine::Ref<engine::RectTransform> safeAreaTransform;  ///< the direct child "SafeArea", if it has one

    /// Registers and fits.
    void Awake() override;
    /// Watches the screen, in the first live instance of `helpers` only.
    void Update() override;
    /// Leaves `helpers`; the next instance becomes the watcher.
    void OnDestroy() override;

    static void Register(engine::ComponentRegistry& registry);

private:
    static void OrientationChanged(SafeAreaWatch& shared, const engine::Screen& screen);
    static void SafeAreaChanged(SafeAreaWatch& shared, const engine::Screen& screen);
    static void ResolutionChanged(SafeAreaWatch& shared, const engine::Screen& screen);
    static UISafeArea* Watcher(const SafeAreaWatch& shared);
    void ApplySafeArea();
};

}  // namespace game
