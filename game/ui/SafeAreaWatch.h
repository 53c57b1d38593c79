#pragma once
// What the safe-area fitters of one run share: the live fitters in order of registration, the screen as
// last seen, and the event raised when the orientation or the resolution changes.
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"

namespace game {

class UISafeArea;

struct SafeAreaWatch {
    /// Live fitters in order of registration; entries whose object is gone are skipped.
    std::vector<engine::Ref<UISafeArea>> helpers;
    /// Raised after an orientation or resolution change.
    engine::Event OnResolutionOrOrientationChanged;
    /// The screen is snapshotted once, by the first fitter of the run.
    bool screenChangeVarsInitialized = false;
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    engine::Vec2 lastResolution;
    engine::Rect lastSafeArea;
};

}  // namespace game
