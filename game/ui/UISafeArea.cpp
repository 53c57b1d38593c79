#include "game/ui/UISafeArea.h"

#include <algorithm>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

std::vector<engine::Ref<UISafeArea>> UISafeArea::helpers;
engine::Event UISafeArea::OnResolutionOrOrientationChanged;
bool UISafeArea::screenChangeVarsInitialized = false;
engine::ScreenOrientation UISafeArea::lastOrientation = engine::ScreenOrientation::LandscapeLeft;
engine::Vec2 UISafeArea::lastResolution;
engine::Rect UISafeArea::lastSafeArea;

namespace {

engine::Vec2 SizeOf(const engine::Screen& screen) {
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace

void UISafeArea::Awake() {
    auto isThis = [this](const engine::Ref<UISafeArea>& h) { return h.Get() == this; };
    if (std::none_of(helpers.begin(), helpers.end(), isThis)) helpers.emplace_back(this);
    canvas = gameObject().GetComponent<engine::Canvas>();
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    safeAreaTransform = nullptr;
    for (engine::Transform* child : transform().GetChildren())
        if (child->gameObject().name() == "SafeArea") {
            safeAreaTransform = child->gameObject().GetComponent<engine::RectTransform>();
            break;
        }
    const engine::Screen& screen = engine::Screen::In(world());
    if (!screenChangeVarsInitialized) {
        lastOrientation = screen.orientation();
        lastResolution = SizeOf(screen);
        lastSafeArea = screen.safeArea();
        screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void UISafeArea::Update() {
    if (Watcher() != this) return;
    const engine::Screen& screen = engine::Screen::In(world());
    if (screen.isMobilePlatform() && screen.orientation() != lastOrientation) OrientationChanged(screen);
    if (screen.safeArea() != lastSafeArea) SafeAreaChanged(screen);
    if (!(SizeOf(screen) == lastResolution)) ResolutionChanged(screen);
}

void UISafeArea::OnDestroy() {
    std::erase_if(helpers, [this](const engine::Ref<UISafeArea>& h) { return h.Get() == this; });
}

void UISafeArea::EndRun() {
    helpers.clear();
    OnResolutionOrOrientationChanged.RemoveAllListeners();
    screenChangeVarsInitialized = false;
    lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    lastResolution = {};
    lastSafeArea = {};
}

void UISafeArea::Register(engine::ComponentRegistry& registry) { registry.Register<UISafeArea>("UISafeArea"); }

void UISafeArea::OrientationChanged(const engine::Screen& screen) {
    lastOrientation = screen.orientation();
    lastResolution = SizeOf(screen);
    OnResolutionOrOrientationChanged.Invoke();
}

void UISafeArea::SafeAreaChanged(const engine::Screen& screen) {
    lastSafeArea = screen.safeArea();
    // Indexed: the length is read again before each step.
    for (size_t i = 0; i < helpers.size(); ++i)
        if (UISafeArea* h = helpers[i].Get()) h->ApplySafeArea();
}

void UISafeArea::ResolutionChanged(const engine::Screen& screen) {
    lastResolution = SizeOf(screen);
    OnResolutionOrOrientationChanged.Invoke();
}

// Instances of an earlier world that ended without destroy callbacks leave dead entries; they are passed over.
UISafeArea* UISafeArea::Watcher() {
    for (const engine::Ref<UISafeArea>& h : helpers)
        if (UISafeArea* live = h.Get()) return live;
    return nullptr;
}

void UISafeArea::ApplySafeArea() {
    engine::RectTransform* target = safeAreaTransform.Get();
    const engine::Canvas* own = canvas.Get();
    if (!target || !own) return;
    const engine::Rect s = engine::Screen::In(world()).safeArea();
    const engine::Rect pixels = own->pixelRect();
    target->SetAnchorMin({s.x / pixels.width, s.y / pixels.height});
    target->SetAnchorMax({s.xMax() / pixels.width, s.yMax() / pixels.height});
}

}  // namespace game
