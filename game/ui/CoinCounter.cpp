// The screen point of a world position is used directly as a canvas position, which holds because
// canvases are drawn at one unit per pixel with their world positions in pixels.
#include "game/ui/CoinCounter.h"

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
#include "game/core/GameSettings.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::PartWith;
using ui::With;

namespace {

// With reduced motion the coin icons fly twice as fast.
constexpr float kReducedMotionSpeedUp = 2;

/// One flying icon, from its copy's creation until it has arrived.
struct CollectibleFlight {
    // Both legs of the flight share this record. The copy is held by reference because it may be
    // destroyed before it arrives.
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
    // The flying copy is decoration and must not catch pointer hits meant for what lies under it.
    image.raycastTarget = false;
    copy.transform().SetLocalRotation(engine::Quat::Identity());
    return copy;
}

constexpr float kFade = GUIManager::UiNotSpecificAnimDuration;

}  // namespace

void CoinCounter::FindParts(engine::Ref<engine::GameObject> mainCamera) {
    engine::GameObject& section = gameObject();
    camera = mainCamera;
    background = ui::Part(section, "CollectibleBG");
    icon = ui::Part(section, "CollectibleIcon");
    number = PartWith<engine::Text>(section, "CollectibleText");
    floating = PartWith<engine::Text>(section, "CollectedAmountText");
    caption = PartWith<engine::Text>(section, "CollectibleCaption");
}

void CoinCounter::LabelLevelCoins(bool levelCoins) {
    caption->SetText(levelCoins ? std::string(LevelCoinsCaption) : std::string());
}

engine::TweenSystem& CoinCounter::Tweens() const { return engine::TweenSystem::In(world()); }

engine::Vec3 CoinCounter::ScreenPoint(engine::Vec3 at) const {
    return With<engine::Camera>(*camera.Get()).WorldToScreenPoint(at);
}

void CoinCounter::Show(int amount) {
    engine::GameObject& section = gameObject();
    // An active section returns before the number is touched, so a new amount for a visible
    // counter has to go through ResetCoinNumerator.
    if (section.activeSelf()) return;
    section.SetActive(true);
    number->SetText(std::to_string(amount));
    auto& tweens = Tweens();
    tweens.Fade(With<engine::Image>(*background.Get()), 1, kFade);
    tweens.Fade(With<engine::Image>(*icon.Get()), 1, kFade);
    tweens.Fade(*number.Get(), 1, kFade);
}

void CoinCounter::Hide() {
    engine::GameObject& section = gameObject();
    if (!section.activeSelf()) return;
    auto& tweens = Tweens();
    tweens.Fade(With<engine::Image>(*background.Get()), 0, kFade);
    tweens.Fade(With<engine::Image>(*icon.Get()), 0, kFade);
    // Only the number's fade carries the deactivation; the three fades have the same length, so
    // the background and icon are done by then too.
    ui::DeactivateAfter(tweens.Fade(*number.Get(), 0, kFade), section);
}

void CoinCounter::ResetCoinNumerator(int amount) {
    if (!gameObject().activeSelf()) return;
    // A count still running would write over the new number on its next step, so it is brought to
    // its end first.
    for (engine::Tween* t : Tweens().Of(*number.Get())) t->Complete();
    number->SetText(std::to_string(amount));
}

void CoinCounter::Add(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, engine::Vec3 fromPosition) {
    const engine::Vec3 screen = ScreenPoint(fromPosition);
    if (GameSettings::ReducedMotion(world())) animSpeedMultiplier *= kReducedMotionSpeedUp;
    auto& tweens = Tweens();
    engine::Text& shownText = *number.Get();
    // Completing the earlier count makes the text hold its final value before it is read below. If
    // a count from 10 to 15 were read at 12, adding 5 would end at 17 instead of 20.
    for (engine::Tween* t : tweens.Of(shownText)) t->Complete();
    const int shown = ShownNumber(shownText);
    // The count waits one leg and then runs for one. At a multiplier of 1 it starts at 0.75 s and
    // ends at 1.5 s; an icon, with two legs of 0.375 to 0.75 s each, lands within that same span.
    // Reduced motion halves all of these times.
    const float leg = 0.75f / animSpeedMultiplier;
    tweens.Counter(shownText, shown, shown + amountToAdd, leg).SetDelay(leg);

    // The cap limits only the icons, not the amount: with MaxIconAmount at 1, adding 5 flies one
    // icon and still counts up by 5. An amount of zero or less flies none, though its count has
    // already been set up above.
    const int icons = std::min(amountToAdd, MaxIconAmount);
    if (icons < 1) return;
    engine::GameObject& source = *icon.Get();
    auto& random = world().random();
    for (int i = 0; i < icons; ++i) {
        // Shared ownership keeps the record alive for the callbacks, which run after this method
        // has returned.
        auto flight = std::make_shared<CollectibleFlight>();
        engine::GameObject& copy = CopyIcon(source, gameObject());
        flight->cloneCollectible = copy;
        flight->targetCollectiblePos = source.transform().position();
        engine::Transform& t = copy.transform();
        t.SetPosition({screen.x, screen.y + 50, screen.z});
        t.SetLocalScale(source.transform().localScale() * 0.1f);
        // The scatter lies between a third of the spread and the whole of it, so a spread of 30
        // gives 10 to 30. A negative spread makes `low` the larger bound, as with -30 and -10,
        // which is why the bounds are ordered by min and max.
        const float low = iconSpreadFactor / 3;
        const float dx = random.Range(std::min(low, iconSpreadFactor), std::max(low, iconSpreadFactor));
        const float dy = random.Range(std::min(low, iconSpreadFactor), std::max(low, iconSpreadFactor));
        flight->randomizedTimer = random.Range(0.375f, 0.75f) / animSpeedMultiplier;

        tweens.Scale(t, 0.45f, flight->randomizedTimer).SetEase(engine::Ease::OutSine);
        // The first leg carries the copy from its starting point to the scattered point; its
        // completion starts the second leg, to the counter's icon, with the same duration.
        tweens.Move(t, {screen.x + dx, screen.y + 50 + dy, screen.z}, flight->randomizedTimer)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([self = engine::Ref(this), flight] {
                // The counter or the copy may have gone during the first leg, so both are looked
                // up again.
                CoinCounter* me = self.Get();
                engine::GameObject* c = flight->cloneCollectible.Get();
                if (!me || !c) return;
                me->Tweens()
                    .Move(c->transform(), flight->targetCollectiblePos, flight->randomizedTimer)
                    .SetEase(engine::Ease::OutSine)
                    .OnComplete([self, flight] {
                        // The two checks are separate so that the copy is destroyed on arrival
                        // even if the counter no longer exists.
                        if (CoinCounter* arrivedAt = self.Get()) arrivedAt->CollectibleUpdatedAnim();
                        if (engine::GameObject* arrived = flight->cloneCollectible.Get())
                            arrived->scene().Destroy(*arrived);
                    });
            });
    }
}

void CoinCounter::CollectibleUpdatedAnim() {
    auto& tweens = Tweens();
    for (engine::GameObject* part : {background.Get(), icon.Get()}) {
        engine::Transform& t = part->transform();
        // The pop starts at 1.25 and returns to the scale the part has when it begins. A pop still
        // running is completed first; otherwise its half-way scale would become the resting one,
        // and the part would stay enlarged after icons arriving close together.
        for (engine::Tween* running : tweens.Of(t)) running->Complete();
        tweens.Scale(t, 1.25f, 0.25f).From();
    }
}

void CoinCounter::AddFloatingText(float amountToAdd, float textAnimDuration, engine::Vec3 textStartPos) {
    engine::Text& text = *floating.Get();
    // The running total is kept only in the shown text. std::stoi accepts the leading plus written
    // below, so "+12" reads as 12. It throws on text without a number, and it runs on the first
    // call too, so the text must hold a number from the start.
    std::string shown = text.text();
    if (!shown.empty() && shown.front() == '-') shown.erase(0, 1);
    const float magnitude = static_cast<float>(std::stoi(shown));

    auto& tweens = Tweens();
    auto& timers = engine::Scheduler::Of(world());
    auto pop = [&] {
        // Completed first for the same reason as in CollectibleUpdatedAnim: the pop must return to
        // the text's resting scale.
        for (engine::Tween* t : tweens.Of(text.transform())) t->Complete();
        tweens.Scale(text.transform(), 1.35f, 0.25f).From();
    };
    auto complete = [self = engine::Ref(this)] {
        if (CoinCounter* me = self.Get()) me->FloatingTextComplete();
    };
    float value = amountToAdd;
    // While a floating text is up, the new amount joins the one shown and the text keeps its
    // place: "+5" followed by 3 gives 8. Otherwise the text is placed anew and plays its intro.
    if (_floatingTextOnGoing) {
        timers.Invoke(gameObject(), "FloatingTextComplete", 1.75f, complete);
        pop();
        value = magnitude + amountToAdd;
    } else {
        const engine::Vec3 point = ScreenPoint(textStartPos);
        timers.Invoke(gameObject(), "FloatingTextComplete", 1.75f, complete);
        pop();
        text.transform().SetPosition({point.x + 50, point.y, point.z});
        // The rise is relative to the position just set, and the fade-in is joined to it so that
        // both run together.
        engine::Sequence& intro = tweens.NewSequence();
        intro.Append(tweens.Move(text.transform(), engine::Axis::Y, 50, textAnimDuration).SetRelative())
            .Join(tweens.Fade(text, 1, textAnimDuration));
        intro.SetId("FloatIntro");
        _floatingTextOnGoing = true;
    }
    // A negative number brings its own minus sign, so only zero and above are given a plus.
    text.SetText((value < 0 ? "" : "+") + fmt::format("{}", value));
}

// Fades the text out while it rises another 50 units. The flag is cleared only when this outro
// ends, so until then AddFloatingText still adds to the old amount. The rises do not build up,
// because the next intro sets the position afresh.
void CoinCounter::FloatingTextComplete() {
    engine::Text& text = *floating.Get();
    auto& tweens = Tweens();
    engine::Sequence& outro = tweens.NewSequence();
    outro.Append(tweens.Fade(text, 0, 0.35f))
        .Join(tweens.Move(text.transform(), engine::Axis::Y, 50, 0.35f).SetRelative());
    outro.SetId("FloatOutro").OnComplete([self = engine::Ref(this)] {
        if (CoinCounter* me = self.Get()) me->_floatingTextOnGoing = false;
    });
}

}  // namespace game
