#include "game/ui/ControlsHint.h"

#include <stdexcept>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::PartWith;

namespace {

// These ids are the link between Show and Hide: a loop started under an id that Hide does not look
// up would go on running after the section is hidden.
constexpr const char* kFingerMoveId = "fingerObjMove";
constexpr const char* kFourWaysId = "DragFourWaysAnimSeq";
constexpr const char* kHoldToPlayId = "HoldToPlayAnimSeq";
constexpr const char* kTextFadeId = "TextAnimFade";
constexpr const char* kTextScaleId = "TextAnimScale";

// Reached only by a value outside the four enumerators, such as an integer cast to the enum.
[[noreturn]] void UnknownKind(game::ControllerType kind) {
    throw std::out_of_range(fmt::format("ControllerType is out of range: {}", static_cast<int>(kind)));
}

}  // namespace

void ControlsHint::FindParts() {
    engine::GameObject& hint = gameObject();
    arrow = PartWith<engine::Image>(hint, "Arrow");
    finger = PartWith<engine::Image>(hint, "Finger");
    text = PartWith<engine::Text>(hint, "Text");
    area = PartWith<engine::Image>(hint, "Area");
    infinity = PartWith<engine::Image>(hint, "Infinity");
    keys = ui::Part(hint, "Keys");
    if (PuzzleSession::Of(world())) ui::With<engine::Text>(*keys.Get()).SetText(std::string(kPuzzleKeys));
}

void ControlsHint::MentionKeys(bool value) {
    if (engine::GameObject* line = keys.Get(); line && line->activeSelf() != value) line->SetActive(value);
}

engine::TweenSystem& ControlsHint::Tweens() const { return engine::TweenSystem::In(world()); }

void ControlsHint::Show() {
    engine::GameObject& hint = gameObject();
    if (hint.activeSelf()) return;
    hint.SetActive(true);
    engine::Image& arrowImage = *arrow.Get();
    engine::Image& fingerImage = *finger.Get();
    engine::Text& title = *text.Get();
    engine::Image& ring = *area.Get();
    engine::Transform& f = fingerImage.transform();
    auto& tweens = Tweens();
    const float fade = ControlSectionFadeInDuration;

    switch (ControllerType) {
        case game::ControllerType::DragSideWays: {
            // Despite its name, ControllerUiFingerSpeed is passed as the duration of one sweep, so
            // a larger value makes the finger slower. Yoyo then plays the sweep back to the
            // starting x.
            tweens.LocalMove(f, engine::Axis::X, -85, ControllerUiFingerSpeed)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                .SetId(kFingerMoveId);
            // The two fades are appended, not joined: the arrow is in after 0.5 s and the finger
            // after 1 s.
            tweens.NewSequence().Append(tweens.Fade(arrowImage, 1, fade)).Append(tweens.Fade(fingerImage, 1, fade));
            return;
        }
        case game::ControllerType::DragFourWays: {
            const float z = f.localPosition().z;
            // The list of path points ends at this same place, so each Restart round sets off from
            // where the last one ended and the finger does not jump. Keep the two in step when
            // changing either.
            f.SetLocalPosition({140, -90, z});
            f.SetLocalScale({1.25f, 1.25f, 1.25f});
            tweens
                .LocalPath(f, {{-10, 5, z}, {-50, -40, z}, {-10, -90, z}, {140, 5, z}, {185, -40, z}, {140, -90, z}},
                           2, engine::PathOptions{.closed = false, .resolution = 10})
                .SetEase(engine::Ease::Linear)
                .SetLoops(engine::kEndless, engine::LoopType::Restart)
                .SetId(kFourWaysId);
            tweens.Fade(fingerImage, 1, fade);
            tweens.Fade(*infinity.Get(), 1, fade);
            return;
        }
        case game::ControllerType::TapToStart:
            // No loop is started here, so Hide has none to kill for this kind.
            return;
        case game::ControllerType::HoldToPlay: {
            title.SetText(std::string(ControllerUiTitle));
            const engine::Vec3 at = f.localPosition();
            f.SetLocalPosition({35, at.y, at.z});
            f.SetLocalScale({1.25f, 1.25f, 1.25f});
            engine::Transform& ringAt = ring.transform();
            // Gives a tween the common ease and hands it back as the base type, whichever kind of
            // tween it was.
            auto eased = [](auto& tween) -> engine::Tween& { return tween.SetEase(engine::Ease::InOutSine); };
            engine::Sequence& seq = tweens.NewSequence();
            // A joined tween starts together with the last appended one. The press block therefore
            // lasts as long as its longest part, the ring's 1.5 s, and the release block that
            // begins with the next Append starts only after that.
            seq.Append(eased(tweens.LocalMove(f, engine::Axis::Y, -60, 0.5f)))
                .Join(eased(tweens.LocalRotate(f, {-30, 0, 10}, 0.5f).SetDelay(0.5f)))
                .Join(eased(tweens.Scale(f, 1.15f, 0.5f)))
                .Join(eased(tweens.Scale(ringAt, 1.0f, 1.5f)))
                .Join(eased(tweens.Fade(ring, 0.75f, 1.5f)))
                .Append(eased(tweens.LocalRotate(f, {0, 0, 0}, 0.5f).SetDelay(0.375f)))
                .Join(eased(tweens.Fade(ring, 0, 0.75f)))
                .Join(eased(tweens.Scale(ringAt, 1.25f, 0.75f)))
                .Join(eased(tweens.LocalMove(f, engine::Axis::Y, -40, 0.5f)))
                .Join(eased(tweens.Scale(f, 1.25f, 0.5f)));
            seq.SetDelay(0.5f).SetLoops(engine::kEndless, engine::LoopType::Restart).SetId(kHoldToPlayId);
            _fingerSeq = seq;
            // The title's pulse waits for its fade-in, since two fades on the same text would
            // fight over its alpha. The callback captures only the text's reference and looks it
            // up again, because the text may be gone by then.
            tweens.Fade(title, 1, fade).OnComplete([label = text] {
                engine::Text* t = label.Get();
                if (!t) return;
                auto& loops = engine::TweenSystem::In(t->world());
                loops.Fade(*t, 0.5f, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                    .SetId(kTextFadeId);
                loops.Scale(t->transform(), 0.9f, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                    .SetId(kTextScaleId);
            });
            tweens.Fade(fingerImage, 1, fade);
            return;
        }
    }
    UnknownKind(ControllerType);
}

void ControlsHint::Hide() {
    engine::GameObject& hint = gameObject();
    if (!hint.activeSelf()) return;
    auto& tweens = Tweens();
    // All five parts are faded whichever kind is showing, so only the loops below depend on the
    // kind.
    tweens.Fade(*infinity.Get(), 0, 0.25f);
    tweens.Fade(*text.Get(), 0, 0.25f);
    tweens.Fade(*area.Get(), 0, 0.25f);
    tweens.Fade(*arrow.Get(), 0, 0.25f);
    // The finger's fade stands for all five, which have equal length. Stopping the loops waits for
    // it so that the finger is not seen jumping back to its start.
    tweens.Fade(*finger.Get(), 0, 0.25f).OnComplete([self = engine::Ref(this)] {
        ControlsHint* me = self.Get();
        if (!me) return;
        auto& loops = me->Tweens();
        switch (me->ControllerType) {
            case game::ControllerType::DragSideWays:
                KillObjAnimLoop(loops, kFingerMoveId);
                break;
            case game::ControllerType::DragFourWays:
                KillObjAnimLoop(loops, kFourWaysId);
                break;
            case game::ControllerType::HoldToPlay:
                // This kind has three loops: the finger and ring sequence, and the title's two
                // pulses, which are started outside the sequence and so need ids of their own.
                KillObjAnimLoop(loops, kHoldToPlayId);
                KillObjAnimLoop(loops, kTextScaleId);
                KillObjAnimLoop(loops, kTextFadeId);
                break;
            case game::ControllerType::TapToStart:
                break;
            default:
                UnknownKind(me->ControllerType);
        }
        me->gameObject().SetActive(false);
    });
}

void ControlsHint::KillObjAnimLoop(engine::TweenSystem& tweens, const std::string& animName) {
    for (engine::Tween* t : tweens.WithId(animName)) {
        // Kill alone would leave the target wherever the loop had brought it. A sideways finger
        // caught at x = -85 would then start its next sweep at its own end point and not move at
        // all, so the tween is rewound first.
        t->Restart();
        t->Kill();
    }
}

}  // namespace game
