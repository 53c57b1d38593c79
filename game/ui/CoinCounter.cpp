// The coin counter: a background, a coin icon and a whole number. Each add flies one copy of the icon from
// near where the coins were earned to the counter, and counts the number up. The screen point of a world
// position is used directly as a canvas position, which holds because canvases are drawn at one unit per
// pixel with their world positions in pixels.
#include <algorithm>
#include <memory>
#include <string>
#include <fmt/format.h>
#include "engine/render/Camera.h"
#include "engine/sched/Scheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::PartWith;
using ui::With;

namespace {

/// One flying icon, from its copy's creation until it has arrived.
struct CollectibleFlight {
    engine::Ref<engine::GameObject> cloneCollectible;
    engine::Vec3 targetCollectiblePos;
    float randomizedTimer = 0;  ///< seconds of each of the two legs
};

/// The whole number the counter shows; it is only ever written as plain digits.
int ShownNumber(const engine::Text& text) { return std::stoi(text.text()); }

/// A copy of the counter's icon, as a sibling under the counter section.
engine::GameObject& CopyIcon(engine::GameObject& icon, engine::GameObject& section) {
    engine::GameObject& copy = icon.scene().CreateObject(icon.name() + "Copy", &section.transform());
    auto& sourceRect = With<engine::RectTransform>(icon);
    auto& rect = copy.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(sourceRect.anchorMin());
    rect.SetAnchorMax(sourceRect.anchorMax());
    rect.SetPivot(sourceRect.pivot());
    rect.SetSizeDelta(sourceRect.sizeDelta());
    auto& sourceImage = With<engine::Image>(icon);
    auto& image = copy.AddComponent<engine::Image>();
    image.sprite = sourceImage.sprite;
    image.SetColor(sourceImage.color());
    image.raycastTarget = false;
    copy.transform().SetLocalRotation(engine::Quat::Identity());
    return copy;
}

}  // namespace

void GUIManager::InitCollectibleSection() {
    engine::GameObject& section = *_collectibleUi.Get();
    if (section.activeSelf()) return;
    section.SetActive(true);
    auto& number = With<engine::Text>(*_collectibleUiText.Get());
    number.SetText(std::to_string(_currentCoinAmount));
    auto& tweens = Tweens();
    tweens.Fade(With<engine::Image>(*_collectibleUiBg.Get()), 1, UiNotSpecificAnimDuration);
    tweens.Fade(With<engine::Image>(*_collectibleUiIcon.Get()), 1, UiNotSpecificAnimDuration);
    tweens.Fade(number, 1, UiNotSpecificAnimDuration);
}

void GUIManager::KillCollectibleSection() {
    engine::GameObject& section = *_collectibleUi.Get();
    if (!section.activeSelf()) return;
    auto& tweens = Tweens();
    tweens.Fade(With<engine::Image>(*_collectibleUiBg.Get()), 0, UiNotSpecificAnimDuration);
    tweens.Fade(With<engine::Image>(*_collectibleUiIcon.Get()), 0, UiNotSpecificAnimDuration);
    tweens.Fade(With<engine::Text>(*_collectibleUiText.Get()), 0, UiNotSpecificAnimDuration)
        .OnComplete([s = _collectibleUi] {
            if (engine::GameObject* g = s.Get()) g->SetActive(false);
        });
}

void GUIManager::ResetCoinNumerator(int amount) {
    if (!_collectibleUi->activeSelf()) return;
    auto& number = With<engine::Text>(*_collectibleUiText.Get());
    for (engine::Tween* t : Tweens().Of(number)) t->Complete();
    number.SetText(std::to_string(amount));
}

void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool,
                                    bool centerPlayer, engine::Vec3 fromPosition) {
    // No player is ever set as the centre, so a centred flight starts from the world origin.
    const engine::Vec3 start = centerPlayer ? engine::Vec3{} : fromPosition;
    const engine::Vec3 screen = With<engine::Camera>(*_mainCamera.Get()).WorldToScreenPoint(start);
    audioManager->PlaySfx("CoinCollect", 1);

    auto& tweens = Tweens();
    auto& number = With<engine::Text>(*_collectibleUiText.Get());
    for (engine::Tween* t : tweens.Of(number)) t->Complete();
    const int shown = ShownNumber(number);
    const float leg = 0.75f / animSpeedMultiplier;
    tweens.Counter(number, shown, shown + amountToAdd, leg).SetDelay(leg);

    const int icons = std::min(amountToAdd, MaxIconAmount);
    if (icons < 1) return;
    engine::GameObject& icon = *_collectibleUiIcon.Get();
    auto& random = world().random();
    for (int i = 0; i < icons; ++i) {
        auto flight = std::make_shared<CollectibleFlight>();
        engine::GameObject& copy = CopyIcon(icon, *_collectibleUi.Get());
        flight->cloneCollectible = copy;
        flight->targetCollectiblePos = icon.transform().position();
        engine::Transform& t = copy.transform();
        t.SetPosition({screen.x, screen.y + 50, screen.z});
        t.SetLocalScale(icon.transform().localScale() * 0.1f);
        const float low = iconSpreadFactor / 3;
        const float dx = random.Range(std::min(low, iconSpreadFactor), std::max(low, iconSpreadFactor));
        const float dy = random.Range(std::min(low, iconSpreadFactor), std::max(low, iconSpreadFactor));
        flight->randomizedTimer = random.Range(0.375f, 0.75f) / animSpeedMultiplier;

        tweens.Scale(t, 0.45f, flight->randomizedTimer).SetEase(engine::Ease::OutSine);
        tweens.Move(t, {screen.x + dx, screen.y + 50 + dy, screen.z}, flight->randomizedTimer)
            .SetEase(engine::Ease::OutSine)
            .OnComplete(WhileAlive([this, flight] {
                engine::GameObject* c = flight->cloneCollectible.Get();
                if (!c) return;
                Tweens()
                    .Move(c->transform(), flight->targetCollectiblePos, flight->randomizedTimer)
                    .SetEase(engine::Ease::OutSine)
                    .OnComplete(WhileAlive([this, flight] {
                        CollectibleUpdatedAnim();
                        if (engine::GameObject* arrived = flight->cloneCollectible.Get())
                            arrived->scene().Destroy(*arrived);
                    }));
            }));
    }
}

void GUIManager::CollectibleUpdatedAnim() {
    auto& tweens = Tweens();
    for (engine::GameObject* part : {_collectibleUiBg.Get(), _collectibleUiIcon.Get()}) {
        engine::Transform& t = part->transform();
        for (engine::Tween* running : tweens.Of(t)) running->Complete();
        tweens.Scale(t, 1.25f, 0.25f).From();
    }
}

void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, engine::Vec3 textStartPos) {
    auto& text = PartWith<engine::Text>(*_collectibleUi.Get(), "CollectedAmountText");
    std::string shown = text.text();
    if (!shown.empty() && shown.front() == '-') shown.erase(0, 1);
    const float magnitude = static_cast<float>(std::stoi(shown));

    auto& tweens = Tweens();
    auto& timers = engine::Scheduler::Of(world());
    auto pop = [&] {
        for (engine::Tween* t : tweens.Of(text.transform())) t->Complete();
        tweens.Scale(text.transform(), 1.35f, 0.25f).From();
    };
    float value = amountToAdd;
    if (_floatingTextOnGoing) {
        timers.Invoke(gameObject(), "FloatingTextComplete", 1.75f, WhileAlive([this] { FloatingTextComplete(); }));
        pop();
        value = magnitude + amountToAdd;
    } else {
        const engine::Vec3 point = With<engine::Camera>(*_mainCamera.Get()).WorldToScreenPoint(textStartPos);
        timers.Invoke(gameObject(), "FloatingTextComplete", 1.75f, WhileAlive([this] { FloatingTextComplete(); }));
        pop();
        text.transform().SetPosition({point.x + 50, point.y, point.z});
        engine::Sequence& intro = tweens.NewSequence();
        intro.Append(tweens.Move(text.transform(), engine::Axis::Y, 50, textAnimDuration).SetRelative())
            .Join(tweens.Fade(text, 1, textAnimDuration));
        intro.SetId("FloatIntro");
        _floatingTextOnGoing = true;
    }
    text.SetText((value < 0 ? "" : "+") + fmt::format("{}", value));
}

void GUIManager::FloatingTextComplete() {
    auto& text = PartWith<engine::Text>(*_collectibleUi.Get(), "CollectedAmountText");
    auto& tweens = Tweens();
    engine::Sequence& outro = tweens.NewSequence();
    outro.Append(tweens.Fade(text, 0, 0.35f))
        .Join(tweens.Move(text.transform(), engine::Axis::Y, 50, 0.35f).SetRelative());
    outro.SetId("FloatOutro").OnComplete(WhileAlive([this] { _floatingTextOnGoing = false; }));
}

}  // namespace game
