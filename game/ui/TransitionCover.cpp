/*
 * Runs the cover as two chained stages of tweens: the parts turn opaque almost at once while the
 * rectangle grows from zero, then the follow-up runs and the parts fade out. FindParts must come
 * before Play, which dereferences the part handles.
 */
#include "game/ui/TransitionCover.h"

#include <memory>
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ui/UiParts.h"

namespace game {

void TransitionCover::FindParts() {
    engine::GameObject& own = gameObject();
    cover = ui::With<engine::Image>(own);
    tra = ui::PartWith<engine::Image>(own, "tra");
    im = ui::PartWith<engine::Image>(own, "im");
    tx = ui::PartWith<engine::Text>(own, "tx");
    rect = ui::With<engine::RectTransform>(own);
}

void TransitionCover::Play(std::function<void()> doOnComplete) {
    auto& tweens = engine::TweenSystem::In(world());
    tweens.Fade(*cover.Get(), 1, 0.01f);
    tweens.Fade(*tra.Get(), 1, 0.01f);
    tweens.Fade(*im.Get(), 1, 0.01f);
    tweens.Fade(*tx.Get(), 1, 0.01f);

    // The tween is bound to the cover's object, not to its rectangle, so the rectangle is held by handle.
    const float screenHeight = static_cast<float>(engine::Screen::In(world()).height());
    // The getter and the setter share this value and both outlive the call, so it lives on the
    // heap.
    auto size = std::make_shared<float>(0.0f);
    // The square grows to 1.25 times the screen height in 0.65 seconds; at a height of 1080 its
    // side ends at 1350.
    tweens
        .Value<float>(
            gameObject(), [size] { return *size; },
            [size, r = rect](const float& v) {
                *size = v;
                if (engine::RectTransform* grown = r.Get()) grown->SetSizeDelta({v, v});
            },
            1.25f * screenHeight, 0.65f)
        .From(0.0f)
        .OnComplete([self = engine::Ref(this), done = std::move(doOnComplete)] {
            // The follow-up runs before the handle is resolved, since it may itself destroy the
            // cover.
            if (done) done();
            TransitionCover* me = self.Get();
            if (!me) return;
            auto& t = engine::TweenSystem::In(me->world());
            t.Fade(*me->cover.Get(), 0, 0.35f).SetDelay(0.25f);
            t.Fade(*me->tra.Get(), 0, 0.35f).SetDelay(0.25f);
            t.Fade(*me->tx.Get(), 0, 0.35f).SetDelay(0.25f);
            // The size drops to zero only once the fade has ended, 0.6 seconds after the
            // follow-up; any sooner, the disc would vanish while still visible.
            t.Fade(*me->im.Get(), 0, 0.35f).SetDelay(0.25f).OnComplete([r = me->rect] {
                if (engine::RectTransform* shrunk = r.Get()) shrunk->SetSizeDelta({0, 0});
            });
        });
}

}  // namespace game
