/*
 * Animates one text label that pops in, stays and leaves, in two ways. In repeat mode each Pop
 * kills the running sequence and builds a new one that ends by itself; otherwise a timer calls
 * KillPopText, and _popTextOnGoing keeps further calls from replaying the pop-in. FindParts must
 * run first, since Pop uses the label untested.
 */
#include "game/ui/PraiseWord.h"

#include <utility>
#include "engine/core/GameObject.h"
#include "engine/sched/Scheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiParts.h"

namespace game {
namespace {

/// How the praise word leaves.
void FadeAndShrink(engine::TweenSystem& tweens, engine::Text& word) {
    tweens.Fade(word, 0, 0.5f);
    tweens.Scale(word.transform(), 0.0f, 0.5f);
}

}  // namespace

void PraiseWord::FindParts() { text = ui::With<engine::Text>(gameObject()); }

engine::TweenSystem& PraiseWord::Tweens() const { return engine::TweenSystem::In(world()); }

void PraiseWord::Pop(const std::string& word, bool repeatAnim, float seconds) {
    engine::Text& label = *text.Get();
    label.SetColor({0, 1, 0, 1});
    label.SetText(word);
    auto& tweens = Tweens();
    auto popIn = [&] {
        auto& scale = tweens.Scale(label.transform(), 1.0f, 0.5f).From(engine::Vec3{1.5f, 1.5f, 1.5f});
        scale.SetEase(engine::Ease::InOutCubic);
        auto& fade = tweens.Fade(label, 1, 0.5f).From(0.0f);
        fade.SetEase(engine::Ease::InOutCubic);
        return std::pair<engine::Tween*, engine::Tween*>{&scale, &fade};
    };
    if (repeatAnim) {
        for (engine::Tween* t : tweens.WithId("popTextSeq")) t->Kill();
        auto [scale, fade] = popIn();
        engine::Sequence& seq = tweens.NewSequence();
        // Scale and fade run together for 0.5 s, then a fade from 1 to 1 merely holds the word for
        // 1 s, so it starts to leave after 1.5 s; `seconds` plays no part here.
        seq.Append(*scale).Join(*fade).Append(tweens.Fade(label, 1, 1));
        seq.SetId("popTextSeq").OnComplete([shown = text] {
            if (engine::Text* t = shown.Get()) FadeAndShrink(engine::TweenSystem::In(t->world()), *t);
        });
        return;
    }
    // While the word is up, a call changes only its text, colour and timer.
    if (!_popTextOnGoing) {
        popIn();
        _popTextOnGoing = true;
    }
    engine::Scheduler::Of(world()).Invoke(gameObject(), "KillPopText", seconds, [self = engine::Ref(this)] {
        if (PraiseWord* me = self.Get()) me->KillPopText();
    });
}

void PraiseWord::KillPopText() {
    FadeAndShrink(Tweens(), *text.Get());
    _popTextOnGoing = false;
}

}  // namespace game
