#pragma once
// Fits the canvas's direct child "SafeArea" to the screen's safe area, so that the UI under it keeps
// clear of notches and rounded corners. Every instance registers in one shared list; only the first live
// one watches the screen each frame: it re-fits every instance when the safe area changes, and raises
// OnResolutionOrOrientationChanged when the orientation (on mobile platforms) or the resolution changes.
// The screen is snapshotted once, by the first instance ever created in a run.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"

namespace engine {
class Canvas;
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace game {

class UISafeArea : public engine::Behaviour {
public:
    // Shared by every instance, for the whole run.
    /// Live instances in order of registration; entries whose object is gone are skipped.
    static std::vector<engine::Ref<UISafeArea>> helpers;
    /// Raised after an orientation or resolution change. Public.
    static engine::Event OnResolutionOrOrientationChanged;
    static bool screenChangeVarsInitialized;
    static engine::ScreenOrientation lastOrientation;
    static engine::Vec2 lastResolution;
    static engine::Rect lastSafeArea;

    engine::Ref<engine::Canvas> canvas;               ///< the canvas on the same object
    engine::Ref<engine::RectTransform> rectTransform; ///< the object's own rectangle; stored, not read
    engine::Ref<engine::RectTransform> safeAreaTransform;  ///< the direct child "SafeArea", if it has one

    /// Registers and fits.
    void Awake() override;
    /// Watches the screen, in the first live instance of `helpers` only.
    void Update() override;
    /// Leaves `helpers`; the next instance becomes the watcher.
    void OnDestroy() override;

    /// Forgets the shared state, so that a new run starts as the first did.
    static void EndRun();
    static void Register(engine::ComponentRegistry& registry);

private:
    static void OrientationChanged(const engine::Screen& screen);
    static void SafeAreaChanged(const engine::Screen& screen);
    static void ResolutionChanged(const engine::Screen& screen);
    static UISafeArea* Watcher();
    void ApplySafeArea();
};

}  // namespace game
