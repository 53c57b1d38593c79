/*
 * Anchors each canvas's safe-area child to the screen's safe area, with one instance polling the
 * screen for all of them. Awake joins the shared list and fits its own canvas; Update then
 * compares the screen with the shared snapshot. Each change handler stores the new values before
 * it notifies or re-fits, so one change is handled once.
 */
#include "game/ui/UISafeArea.h"

#include <algorithm>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameContext.h"

namespace game {

namespace {

engine::Vec2 SizeOf(const engine::Screen& screen) {
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace

SafeAreaWatch& UISafeArea::Shared(engine::World& world) { return GameContext::Of(world).safeArea(); }

void UISafeArea::Awake() {
    SafeAreaWatch& shared = Shared(world());
    auto isThis = [this](const engine::Ref<UISafeArea>& h) { return h.Get() == this; };
    // Registers at most once, even if Awake runs again. The position in the list decides which
    // instance watches.
    if (std::none_of(shared.helpers.begin(), shared.helpers.end(), isThis)) shared.helpers.emplace_back(this);
    canvas = gameObject().GetComponent<engine::Canvas>();
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    // Without a matching child the handle stays null, and ApplySafeArea then does nothing.
    safeAreaTransform = nullptr;
    for (engine::Transform* child : transform().GetChildren())
        if (child->gameObject().name() == "SafeArea") {
            safeAreaTransform = child->gameObject().GetComponent<engine::RectTransform>();
            break;
        }
    const engine::Screen& screen = engine::Screen::In(world());
    // Later instances must not overwrite the snapshot, or a change that the watcher has not yet
    // compared would go unnoticed.
    if (!shared.screenChangeVarsInitialized) {
        shared.lastOrientation = screen.orientation();
        shared.lastResolution = SizeOf(screen);
        shared.lastSafeArea = screen.safeArea();
        shared.screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void UISafeArea::Update() {
    SafeAreaWatch& shared = Shared(world());
    if (Watcher(shared) != this) return;
    const engine::Screen& screen = engine::Screen::In(world());
    // Orientation comes first because its handler stores the resolution too: a turn from 1080x1920
    // to 1920x1080 seen in one frame then raises the event once, not again through
    // ResolutionChanged.
    if (screen.isMobilePlatform() && screen.orientation() != shared.lastOrientation) OrientationChanged(shared, screen);
    if (screen.safeArea() != shared.lastSafeArea) SafeAreaChanged(shared, screen);
    if (!(SizeOf(screen) == shared.lastResolution)) ResolutionChanged(shared, screen);
}

void UISafeArea::OnDestroy() {
    std::erase_if(Shared(world()).helpers, [this](const engine::Ref<UISafeArea>& h) { return h.Get() == this; });
}

void UISafeArea::Register(engine::ComponentRegistry& registry) { registry.Register<UISafeArea>("UISafeArea"); }

void UISafeArea::OrientationChanged(SafeAreaWatch& shared, const engine::Screen& screen) {
    shared.lastOrientation = screen.orientation();
    shared.lastResolution = SizeOf(screen);
    shared.OnResolutionOrOrientationChanged.Invoke();
}

void UISafeArea::SafeAreaChanged(SafeAreaWatch& shared, const engine::Screen& screen) {
    shared.lastSafeArea = screen.safeArea();
    // Indexed: the length is read again before each step.
    for (size_t i = 0; i < shared.helpers.size(); ++i)
        if (UISafeArea* h = shared.helpers[i].Get()) h->ApplySafeArea();
}

void UISafeArea::ResolutionChanged(SafeAreaWatch& shared, const engine::Screen& screen) {
    shared.lastResolution = SizeOf(screen);
    shared.OnResolutionOrOrientationChanged.Invoke();
}

// Objects destroyed without their destroy callback leave dead entries; they are passed over.
UISafeArea* UISafeArea::Watcher(const SafeAreaWatch& shared) {
    // List order decides, so the watcher stays the same until it dies or leaves the list.
    for (const engine::Ref<UISafeArea>& h : shared.helpers)
        if (UISafeArea* live = h.Get()) return live;
    return nullptr;
}

void UISafeArea::ApplySafeArea() {
    engine::RectTransform* target = safeAreaTransform.Get();
    const engine::Canvas* own = canvas.Get();
    if (!target || !own) return;
    const engine::Rect s = engine::Screen::In(world()).safeArea();
    const engine::Rect pixels = own->pixelRect();
    // Anchors are fractions of the canvas: on 1000x2000 pixels, a safe area at (0, 100) sized
    // 1000x1800 gives a minimum of (0, 0.05) and a maximum of (1, 0.95).
    target->SetAnchorMin({s.x / pixels.width, s.y / pixels.height});
    target->SetAnchorMax({s.xMax() / pixels.width, s.yMax() / pixels.height});
}

}  // namespace game
