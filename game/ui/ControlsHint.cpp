// The main menu's looping controls hint, in four kinds. Its loops carry string ids, so that the outro can
// put them back to their start and stop them without holding on to them.
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::Part;
using ui::PartWith;

namespace {

constexpr const char* kFingerMoveId = "fingerObjMove";
constexpr const char* kFourWaysId = "DragFourWaysAnimSeq";
constexpr const char* kHoldToPlayId = "HoldToPlayAnimSeq";
constexpr const char* kTextFadeId = "TextAnimFade";
constexpr const char* kTextScaleId = "TextAnimScale";

}  // namespace

void GUIManager::InitControlsSection() {
    engine::GameObject& hint = *_controllerUi.Get();
    if (hint.activeSelf()) return;
    hint.SetActive(true);
    auto& arrow = PartWith<engine::Image>(hint, "Arrow");
    auto& finger = PartWith<engine::Image>(hint, "Finger");
    auto& text = PartWith<engine::Text>(hint, "Text");
    auto& area = PartWith<engine::Image>(hint, "Area");
    engine::Transform& f = finger.transform();
    auto& tweens = Tweens();
    const float fade = ControlSectionFadeInDuration;

    switch (ControllerType) {
        case game::ControllerType::DragSideWays: {
            tweens.LocalMove(f, engine::Axis::X, -85, ControllerUiFingerSpeed)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                .SetId(kFingerMoveId);
            tweens.NewSequence().Append(tweens.Fade(arrow, 1, fade)).Append(tweens.Fade(finger, 1, fade));
            return;
        }
        case game::ControllerType::DragFourWays: {
            auto& infinity = PartWith<engine::Image>(hint, "Infinity");
            const float z = f.localPosition().z;
            f.SetLocalPosition({140, -90, z});
            f.SetLocalScale({1.25f, 1.25f, 1.25f});
            tweens
                .LocalPath(f, {{-10, 5, z}, {-50, -40, z}, {-10, -90, z}, {140, 5, z}, {185, -40, z}, {140, -90, z}},
                           2, engine::PathOptions{.closed = false, .resolution = 10})
                .SetEase(engine::Ease::Linear)
                .SetLoops(engine::kEndless, engine::LoopType::Restart)
                .SetId(kFourWaysId);
            tweens.Fade(finger, 1, fade);
            tweens.Fade(infinity, 1, fade);
            return;
        }
        case game::ControllerType::TapToStart:
            return;
        case game::ControllerType::HoldToPlay: {
            text.SetText(std::string(ControllerUiTitle));
            const engine::Vec3 at = f.localPosition();
            f.SetLocalPosition({35, at.y, at.z});
            f.SetLocalScale({1.25f, 1.25f, 1.25f});
            engine::Transform& ring = area.transform();
            auto eased = [](auto& tween) -> engine::Tween& { return tween.SetEase(engine::Ease::InOutSine); };
            engine::Sequence& seq = tweens.NewSequence();
            seq.Append(eased(tweens.LocalMove(f, engine::Axis::Y, -60, 0.5f)))
                .Join(eased(tweens.LocalRotate(f, {-30, 0, 10}, 0.5f).SetDelay(0.5f)))
                .Join(eased(tweens.Scale(f, 1.15f, 0.5f)))
                .Join(eased(tweens.Scale(ring, 1.0f, 1.5f)))
                .Join(eased(tweens.Fade(area, 0.75f, 1.5f)))
                .Append(eased(tweens.LocalRotate(f, {0, 0, 0}, 0.5f).SetDelay(0.375f)))
                .Join(eased(tweens.Fade(area, 0, 0.75f)))
                .Join(eased(tweens.Scale(ring, 1.25f, 0.75f)))
                .Join(eased(tweens.LocalMove(f, engine::Axis::Y, -40, 0.5f)))
                .Join(eased(tweens.Scale(f, 1.25f, 0.5f)));
            seq.SetDelay(0.5f).SetLoops(engine::kEndless, engine::LoopType::Restart).SetId(kHoldToPlayId);
            _fingerSeq = seq;
            tweens.Fade(text, 1, fade).OnComplete(WhileAlive([this, label = engine::Ref(text)] {
                engine::Text* t = label.Get();
                if (!t) return;
                Tweens()
                    .Fade(*t, 0.5f, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                    .SetId(kTextFadeId);
                Tweens()
                    .Scale(t->transform(), 0.9f, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(engine::kEndless, engine::LoopType::Yoyo)
                    .SetId(kTextScaleId);
            }));
            tweens.Fade(finger, 1, fade);
            return;
        }
    }
    OutOfRange("ControllerType", static_cast<int>(ControllerType));
}

void GUIManager::KillControlsSection() {
    engine::GameObject& hint = *_controllerUi.Get();
    if (!hint.activeSelf()) return;
    auto& tweens = Tweens();
    for (const char* part : {"Infinity", "Text", "Area", "Arrow"})
        tweens.Fade(PartWith<engine::Graphic>(hint, part), 0, 0.25f);
    tweens.Fade(PartWith<engine::Image>(hint, "Finger"), 0, 0.25f).OnComplete(WhileAlive([this, section = _controllerUi] {
        switch (ControllerType) {
            case game::ControllerType::DragSideWays:
                KillObjAnimLoop(kFingerMoveId);
                break;
            case game::ControllerType::DragFourWays:
                KillObjAnimLoop(kFourWaysId);
                break;
            case game::ControllerType::HoldToPlay:
                KillObjAnimLoop(kHoldToPlayId);
                KillObjAnimLoop(kTextScaleId);
                KillObjAnimLoop(kTextFadeId);
                break;
            case game::ControllerType::TapToStart:
                break;
            default:
                OutOfRange("ControllerType", static_cast<int>(ControllerType));
        }
        if (engine::GameObject* s = section.Get()) s->SetActive(false);
    }));
}

void GUIManager::KillObjAnimLoop(const std::string& animName) {
    for (engine::Tween* t : Tweens().WithId(animName)) {
        t->Restart();
        t->Kill();
    }
}

}  // namespace game
