// Either button covers the screen; under the cover the session ends, the level advances or stays, and the
// main menu is requested (GUIManager's press handlers).
#include "game/ui/ResultPanels.h"

#include <fmt/format.h>
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PuzzleResult.h"
#include "game/ui/UiParts.h"
#include "game/ui/WordPick.h"

namespace game {

using ui::DeactivateAfter;
using ui::Part;
using ui::PartWith;
using ui::With;

namespace {

/// How far in front of the camera the panel's coin is taken to be; any depth projects to the same spot.
constexpr float kCoinDepth = 10;

// AnswerAfter waits on a fade of this length, so it also sets how long the buttons of a newly
// opened panel ignore presses.
constexpr float kFade = GUIManager::UiNotSpecificAnimDuration;

/// A float in its shortest general form: 4 shows as 4, 1.5 as 1.5.
std::string General(float value) { return fmt::format("{}", value); }

/// The rewarded button grows in, then pulses without end.
void GrowAndPulse(engine::TweenSystem& tweens, engine::Transform& button) {
    // The pulse is started from the completion because both tweens write the same scale; it then
    // swings between 0.75 and 0.8, 0.25 s each way. The tween system runs this callback itself, so
    // holding it by reference works, while the button may be gone by then and is held by Ref.
    tweens.Scale(button, 0.75f, 0.25f).OnComplete([&tweens, target = engine::Ref(button.gameObject())] {
        if (engine::GameObject* b = target.Get())
            tweens.Scale(b->transform(), 0.8f, 0.25f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(engine::kEndless, engine::LoopType::Yoyo);
    });
}

/// Stops what runs on the button (a pending grow-in too), then shrinks it away.
engine::ValueTween<engine::Vec3>& StopAndShrink(engine::TweenSystem& tweens, engine::Transform& button,
                                                float duration) {
    // The endless pulse would go on writing the scale against the shrink, so it has to be killed
    // first. The shrink is returned so that a caller can hang the panel's deactivation on it.
    for (engine::Tween* t : tweens.Of(button)) t->Kill();
    return tweens.Scale(button, 0.0f, duration);
}

}  // namespace

void ResultPanels::FindParts(engine::Ref<GUIManager> guiManager, engine::Ref<engine::GameObject> mainCamera) {
    manager = guiManager;
    camera = mainCamera;
    engine::GameObject& root = gameObject();
    _levelSuccessSectionUi = Part(root, GUIManager::LevelSuccessSectionUiObjName);
    _levelFailedSectionUi = Part(root, GUIManager::LevelFailedSectionUiObjName);
    rewardedSuccessButton = PartWith<engine::Button>(*_levelSuccessSectionUi.Get(), "ButtonRewarded");
    normalSuccessButton = PartWith<engine::Button>(*_levelSuccessSectionUi.Get(), "ButtonNormal");
    rewardedFailButton = PartWith<engine::Button>(*_levelFailedSectionUi.Get(), "ButtonRewarded");
    normalFailButton = PartWith<engine::Button>(*_levelFailedSectionUi.Get(), "ButtonNormal");
    undoFailButton = PartWith<engine::Button>(*_levelFailedSectionUi.Get(), "ButtonUndo");

    auto press = [guiManager](void (GUIManager::*handler)(ButtonType), ButtonType type) {
        return [guiManager, handler, type] {
            if (GUIManager* m = guiManager.Get()) (m->*handler)(type);
        };
    };
    rewardedSuccessButton->onClick.AddListener(press(&GUIManager::LevelSuccessButtons, ButtonType::Rewarded));
    normalSuccessButton->onClick.AddListener(press(&GUIManager::LevelSuccessButtons, ButtonType::Normal));
    rewardedFailButton->onClick.AddListener(press(&GUIManager::LevelFailButtons, ButtonType::Rewarded));
    normalFailButton->onClick.AddListener(press(&GUIManager::LevelFailButtons, ButtonType::Normal));
    undoFailButton->onClick.AddListener([guiManager] {
        if (GUIManager* m = guiManager.Get()) m->UndoPressed();
    });
}

engine::TweenSystem& ResultPanels::Tweens() const { return engine::TweenSystem::In(world()); }

void ResultPanels::AnswerAfter(engine::ValueTween<float>& buttonRowFade, std::function<void()> shown) {
    // The gate opens before `shown` runs, so whatever `shown` does already finds the buttons
    // answering. If this component is gone when the fade ends, neither happens. `shown` is called
    // untested and must not be empty, as an empty std::function throws.
    buttonRowFade.OnComplete([self = engine::Ref(this), shown = std::move(shown)] {
        ResultPanels* me = self.Get();
        if (!me) return;
        me->_buttonState = true;
        shown();
    });
}

bool ResultPanels::ShowSuccess(float levelCoinCollectedAmount, float gainedMultiplier, int storedCoins,
                               std::function<void()> shown) {
    engine::GameObject& panel = *_levelSuccessSectionUi.Get();
    if (panel.activeSelf()) return false;
    panel.SetActive(true);
    auto& tweens = Tweens();
    const int earned = static_cast<int>(levelCoinCollectedAmount * gainedMultiplier);

    auto& titleBg = PartWith<engine::Image>(panel, "TitleBg");
    auto& title = PartWith<engine::Text>(panel, "TitleText");
    auto& multiplier = PartWith<engine::Text>(panel, "MultiplierAmountText");
    auto& icon = PartWith<engine::Image>(panel, "CollectibleIcon");
    auto& earnedText = PartWith<engine::Text>(panel, "EarnedAmountText");
    auto& buttonBg = PartWith<engine::Image>(panel, "ButtonBg");
    auto& rewardedIcon = PartWith<engine::Image>(panel, "RewardedIcon");
    engine::GameObject& rewarded = Part(panel, "ButtonRewarded");
    engine::GameObject& normal = Part(panel, "ButtonNormal");

    tweens.Fade(titleBg, 1, kFade);
    tweens.Fade(title, 1, kFade);
    title.SetText(ui::PickWord(world().random(), manager->SuccessTexts));
    if (auto* puzzle = PuzzleSession::Of(world()); puzzle && puzzle->lastWin()) ui::ShowPuzzleResult(panel, *puzzle->lastWin());
    tweens.Fade(multiplier, 1, kFade);
    multiplier.SetText(General(gainedMultiplier) + "x");

    const engine::Vec3 iconPosition = icon.transform().position();
    tweens.Fade(earnedText, 1, kFade);
    tweens.Counter(earnedText, 0, earned, 0.75f, ",");
    // The counter showed the level's own coins during play; the earned ones count onto the stored total,
    // so that it ends on what the plain choice will store.
    manager->ResetCoinNumerator(storedCoins);
    manager->coinCounter->LabelLevelCoins(false);
    tweens.Fade(icon, 1, 0.25f).OnComplete([self = engine::Ref(this), earned, iconPosition] {
        ResultPanels* me = self.Get();
        if (!me || !me->manager || !me->camera) return;
        // The icon stands in canvas pixels, but the counter takes a world position and projects it: hand it
        // the world point that projects back onto the spot beside the icon.
        const engine::Vec3 beside = iconPosition + engine::Vec3{75, -50, 0};
        const auto& cam = With<engine::Camera>(*me->camera.Get());
        me->manager->AddCollectibleToUI(earned, 100, 1, false, false,
                                   cam.ScreenToWorldPoint({beside.x, beside.y, kCoinDepth}));
    });

    const auto rewardFactor = static_cast<float>(GUIManager::RewardedCoinMultiplier);
    PartWith<engine::Text>(rewarded, "RewardedMultiplierAmountText").SetText(General(gainedMultiplier * rewardFactor) + "x");
    PartWith<engine::Text>(rewarded, "EarnedAmountTextButtonRewarded")
        .SetText(General(levelCoinCollectedAmount * rewardFactor * gainedMultiplier));

    AnswerAfter(tweens.Fade(buttonBg, 1, kFade), std::move(shown));
    GrowAndPulse(tweens, rewarded.transform());
    tweens.Fade(rewardedIcon, 1, kFade);

    PartWith<engine::Text>(normal, "NormalMultiplierAmountText").SetText(General(gainedMultiplier) + "x");
    PartWith<engine::Text>(normal, "EarnedAmountTextButtonNormal")
        .SetText(General(levelCoinCollectedAmount * gainedMultiplier));
    tweens.Scale(normal.transform(), 0.65f, 0.5f).SetDelay(GUIManager::NonRewardedButtonDelay);
    return true;
}

bool ResultPanels::ShowFailure(std::function<void()> shown) {
    engine::GameObject& panel = *_levelFailedSectionUi.Get();
    if (panel.activeSelf()) return false;
    panel.SetActive(true);
    auto& tweens = Tweens();

    tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 1, kFade);
    auto& title = PartWith<engine::Text>(panel, "TitleText");
    tweens.Fade(title, 1, kFade);
    title.SetText(ui::PickWord(world().random(), FailTexts));
    tweens.Fade(PartWith<engine::Text>(panel, "SadFace"), 1, kFade);

    AnswerAfter(tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 1, kFade), std::move(shown));
    GrowAndPulse(tweens, Part(panel, "ButtonRewarded").transform());
    engine::GameObject& late = FailLateButton();
    normalFailButton->gameObject().SetActive(&late == &normalFailButton->gameObject());
    undoFailButton->gameObject().SetActive(&late == &undoFailButton->gameObject());
    tweens.Scale(late.transform(), 0.65f, 0.5f).SetDelay(GUIManager::NonRewardedButtonDelay);
    return true;
}

engine::GameObject& ResultPanels::FailLateButton() const {
    return PuzzleSession::Of(world()) ? undoFailButton->gameObject() : normalFailButton->gameObject();
}

bool ResultPanels::HideSuccess() {
    engine::GameObject& panel = *_levelSuccessSectionUi.Get();
    if (!panel.activeSelf()) return false;
    auto& tweens = Tweens();
    tweens.Fade(PartWith<engine::Text>(panel, "TitleText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "MultiplierAmountText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "EarnedAmountText"), 0, 0.5f);
    tweens.Fade(PartWith<engine::Image>(panel, "CollectibleIcon"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 0, 0.25f);
    // Both buttons go through StopAndShrink: this one may be pulsing, and the normal one may still
    // be waiting out its delay, from which it would grow back into the closing panel.
    StopAndShrink(tweens, Part(panel, "ButtonRewarded").transform(), 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "RewardedIcon"), 0, 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonNormal").transform(), 0.25f);
    // The title background takes 0.3 s, longer than the 0.25 s shrink of the buttons, so they are
    // gone before the panel is switched off. Until then the panel counts as open and ShowSuccess
    // refuses.
    DeactivateAfter(tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 0, 0.3f), panel);
    return true;
}

bool ResultPanels::HideFailure() {
    engine::GameObject& panel = *_levelFailedSectionUi.Get();
    if (!panel.activeSelf()) return false;
    auto& tweens = Tweens();
    tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "TitleText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "SadFace"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 0, 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonRewarded").transform(), 0.25f);
    DeactivateAfter(StopAndShrink(tweens, FailLateButton().transform(), 0.3f), panel);
    return true;
}

// One flag serves both panels and all four buttons. The first press after AnswerAfter has set it
// gets true and clears it, so a double click, or a click on the other button while the panel
// closes, gets false until a panel has opened again.
bool ResultPanels::TakePress() {
    if (!_buttonState) return false;
    _buttonState = false;
    return true;
}

}  // namespace game
