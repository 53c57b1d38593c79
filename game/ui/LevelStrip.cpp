#include "game/ui/LevelStrip.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::Part;
using ui::PartWith;

namespace {

// Boxes and key icons are counted from 1, so the third box is "LevelBox3".
std::string BoxName(int i) { return "LevelBox" + std::to_string(i); }
std::string KeyIconName(int i) { return "Level" + std::to_string(i) + "KeyIcon"; }

/// Puts every tween of the transform back to its start and stops it.
void ResetAndStop(engine::TweenSystem& tweens, engine::Transform& t) {
    // Restart comes before Kill, since a killed tween can no longer put its start value back.
    for (engine::Tween* tween : tweens.Of(t)) {
        tween->Restart();
        tween->Kill();
    }
}

// Yoyo plays the one-second swing there and back without end, so the tween runs until something
// kills it: Show does that for the boxes, Hide for the skull.
void Pulse(engine::TweenSystem& tweens, engine::Transform& t, float scale) {
    tweens.Scale(t, scale, 1).SetLoops(engine::kEndless, engine::LoopType::Yoyo);
}

}  // namespace

void LevelStrip::FindParts(engine::Ref<ControlsHint> hint) {
    controlsHint = hint;
    _levelCompletedSprite = ui::SpriteAt(world(), "Canvas/levelCompleted");
    _levelNextSprite = ui::SpriteAt(world(), "Canvas/levelNext");
    _levelCurrentSprite = ui::SpriteAt(world(), "Canvas/levelCurrent");
}

engine::TweenSystem& LevelStrip::Tweens() const { return engine::TweenSystem::In(world()); }

bool LevelStrip::Show(int level, std::function<void()> shown) {
    engine::GameObject& strip = gameObject();
    // When the strip is already active, `shown` is dropped without being called.
    if (strip.activeSelf()) return false;
    auto& tweens = Tweens();
    // p is the level's place in its group, 1 to 5, and base is the number before the group's first
    // box. Level 7 gives p = 2 and base = 5 * (6 / 5) = 5, so the boxes read 6 to 10. Level 10
    // gives r = 0, hence p = 5, and the "level - 1" keeps it in that same group; 10 / 5 would
    // already give 11 to 15.
    const int r = level % LevelCount;
    const int p = r == 0 ? LevelCount : r;
    const int base = LevelCount * ((level - 1) / LevelCount);
    int passed = 0;
    engine::GameObject& skull = Part(strip, "Level5SkullIcon");

    for (int i = 1; i <= LevelCount; ++i) {
        const int n = base + i;
        engine::GameObject& box = Part(strip, BoxName(i));
        auto& image = ui::With<engine::Image>(box);
        auto& label = ui::WithIn<engine::Text>(box);
        label.SetText(std::to_string(n));
        tweens.Fade(image, 1, LevelsAnimDuration);
        tweens.Fade(label, 1, LevelsAnimDuration);
        // The last showing may have left a pulse on this box. It is stopped before the scale is
        // set, because Restart would overwrite a scale set earlier.
        ResetAndStop(tweens, box.transform());
        box.transform().SetLocalScale({1, 1, 1});
        if (n < level) {
            image.sprite = _levelCompletedSprite;
            box.transform().SetLocalScale({0.85f, 0.85f, 0.85f});
            ++passed;
        }
        if (n > level) image.sprite = _levelNextSprite;
        if (n == level) {
            image.sprite = _levelCurrentSprite;
            Pulse(tweens, box.transform(), 1.15f);
        }
        // Keys light up on even boxes from the current one on: level 7 (p = 2) lights 2 and 4,
        // level 8 (p = 3) only 4.
        if (KeysLevelsActive && i % KeyLevelsDivider == 0 && i >= p && i != LevelCount)
            tweens.Fade(PartWith<engine::Image>(strip, KeyIconName(i)), 1, LevelsAnimDuration);
    }
    if (BossLevelActive && r == 0) Pulse(tweens, skull.transform(), 0.85f);

    strip.SetActive(true);
    tweens.Fade(ui::With<engine::Image>(skull), 1, LevelsAnimDuration);
    // Each passed box adds 20: level 7 has one behind it and gives 20, level 10 has four and gives
    // 80.
    PartWith<engine::Slider>(strip, "LevelProgress").SetValue(static_cast<float>(20 * passed));
    engine::GameObject& shine = Part(strip, "ShineEffect");
    // A turn of -360 degrees ends at the angle it began with, so the loop restarts without a jump,
    // and the linear ease keeps the speed even across the seam.
    tweens.LocalRotate(shine.transform(), {0, 0, -360}, 5, engine::RotateMode::FullTurns)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(engine::kEndless, engine::LoopType::Restart);
    tweens.Fade(ui::With<engine::Image>(shine), 1, LevelsAnimDuration).OnComplete([done = std::move(shown)] {
        if (done) done();
    });
    // The bar, which Hide scales to 0, grows back once the chest is in: 0.125 s of fade and then
    // 0.125 s of scaling, together as long as the other fades.
    tweens.Fade(PartWith<engine::Image>(strip, "ChestIcon"), 1, LevelsAnimDuration / 2)
        .OnComplete([bar = engine::Ref(Part(strip, "LevelProgress"))] {
            if (engine::GameObject* b = bar.Get())
                engine::TweenSystem::In(b->world()).Scale(b->transform(), 1.0f, LevelsAnimDuration / 2);
        });
    return true;
}

void LevelStrip::Hide() {
    engine::GameObject& strip = gameObject();
    if (!strip.activeSelf()) return;
    auto& tweens = Tweens();
    const float fade = LevelsAnimDuration / 2;

    engine::GameObject& skull = Part(strip, "Level5SkullIcon");
    // The skull's pulse is rewound only after the fade, when the jump in size can't be seen. The
    // callback holds Refs because the skull or the hint may be gone by the time it runs.
    tweens.Fade(ui::With<engine::Image>(skull), 0, fade)
        .OnComplete([skullRef = engine::Ref(skull), hint = controlsHint] {
            if (engine::GameObject* s = skullRef.Get())
                ResetAndStop(engine::TweenSystem::In(s->world()), s->transform());
            if (ControlsHint* h = hint.Get()) h->gameObject().SetActive(false);
        });
    engine::GameObject& shine = Part(strip, "ShineEffect");
    tweens.Fade(ui::With<engine::Image>(shine), 0, fade).OnComplete([shineRef = engine::Ref(shine)] {
        if (engine::GameObject* s = shineRef.Get())
            for (engine::Tween* t : engine::TweenSystem::In(s->world()).Of(s->transform())) t->Kill();
    });
    for (int i = 1; i <= LevelCount; ++i) {
        // Icons 1 to 4 are all faded, whether Show lit them or not, so the level isn't needed
        // here; the fifth box has no key icon.
        if (i < LevelCount) tweens.Fade(PartWith<engine::Image>(strip, KeyIconName(i)), 0, fade);
        engine::GameObject& box = Part(strip, BoxName(i));
        tweens.Fade(ui::With<engine::Image>(box), 0, fade);
        tweens.Fade(ui::WithIn<engine::Text>(box), 0, fade);
    }
    tweens.Scale(Part(strip, "LevelProgress").transform(), 0.0f, LevelsAnimDuration / 4);
    // Deactivation hangs on a fade as long as the others; until it ends the strip counts as active
    // and Show refuses.
    ui::DeactivateAfter(tweens.Fade(PartWith<engine::Image>(strip, "ChestIcon"), 0, fade), strip);
}

}  // namespace game
