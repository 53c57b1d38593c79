// The success and failure panels: a random title, two buttons (a pulsing rewarded choice and a normal one
// that grows in late), and on success the coins that the level earned. Either button covers the screen;
// under the cover the session ends, the level advances or stays, and the main menu is requested.
#include <fmt/format.h>
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::Part;
using ui::PartWith;
using ui::With;

namespace {

/// How far in front of the camera the panel's coin is taken to be; any depth projects to the same spot.
constexpr float kCoinDepth = 10;

/// A float in its shortest general form: 4 shows as 4, 1.5 as 1.5.
std::string General(float value) { return fmt::format("{}", value); }

/// The rewarded button grows in, then pulses without end.
void GrowAndPulse(engine::TweenSystem& tweens, engine::Transform& button) {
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
    for (engine::Tween* t : tweens.Of(button)) t->Kill();
    return tweens.Scale(button, 0.0f, duration);
}

}  // namespace

void GUIManager::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    engine::GameObject& panel = *_levelSuccessSectionUi.Get();
    if (panel.activeSelf()) return;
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

    tweens.Fade(titleBg, 1, UiNotSpecificAnimDuration);
    tweens.Fade(title, 1, UiNotSpecificAnimDuration);
    title.SetText(Pick(SuccessTexts));
    tweens.Fade(multiplier, 1, UiNotSpecificAnimDuration);
    multiplier.SetText(General(gainedMultiplier) + "x");

    const engine::Vec3 iconPosition = icon.transform().position();
    tweens.Fade(earnedText, 1, UiNotSpecificAnimDuration);
    tweens.Counter(earnedText, 0, earned, 0.75f, ",");
    // The counter showed the level's own coins during play; the earned ones count onto the stored total,
    // so that it ends on what the plain choice will store.
    ResetCoinNumerator(_currentCoinAmount);
    tweens.Fade(icon, 1, 0.25f).OnComplete(WhileAlive([this, earned, iconPosition] {
        // The icon stands in canvas pixels, but the counter takes a world position and projects it: hand it
        // the world point that projects back onto the spot beside the icon.
        const engine::Vec3 beside = iconPosition + engine::Vec3{75, -50, 0};
        const auto& camera = With<engine::Camera>(*_mainCamera.Get());
        AddCollectibleToUI(earned, 100, 1, false, false, camera.ScreenToWorldPoint({beside.x, beside.y, kCoinDepth}));
    }));

    PartWith<engine::Text>(rewarded, "RewardedMultiplierAmountText")
        .SetText(General(gainedMultiplier * static_cast<float>(RewardedCoinMultiplier)) + "x");
    PartWith<engine::Text>(rewarded, "EarnedAmountTextButtonRewarded")
        .SetText(General(levelCoinCollectedAmount * static_cast<float>(RewardedCoinMultiplier) * gainedMultiplier));

    _isTransition = true;
    tweens.Fade(buttonBg, 1, UiNotSpecificAnimDuration).OnComplete(WhileAlive([this] {
        _buttonState = true;
        Publish(UIState::SuccessLevel);
    }));
    GrowAndPulse(tweens, rewarded.transform());
    tweens.Fade(rewardedIcon, 1, UiNotSpecificAnimDuration);

    PartWith<engine::Text>(normal, "NormalMultiplierAmountText").SetText(General(gainedMultiplier) + "x");
    PartWith<engine::Text>(normal, "EarnedAmountTextButtonNormal")
        .SetText(General(levelCoinCollectedAmount * gainedMultiplier));
    tweens.Scale(normal.transform(), 0.65f, 0.5f).SetDelay(NonRewardedButtonDelay);
}

void GUIManager::InitLevelFailedSectionUi() {
    engine::GameObject& panel = *_levelFailedSectionUi.Get();
    if (panel.activeSelf()) return;
    panel.SetActive(true);
    auto& tweens = Tweens();

    tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 1, UiNotSpecificAnimDuration);
    auto& title = PartWith<engine::Text>(panel, "TitleText");
    tweens.Fade(title, 1, UiNotSpecificAnimDuration);
    title.SetText(Pick(FailTexts));
    tweens.Fade(PartWith<engine::Text>(panel, "SadFace"), 1, UiNotSpecificAnimDuration);

    _isTransition = true;
    tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 1, UiNotSpecificAnimDuration).OnComplete(WhileAlive([this] {
        _buttonState = true;
        Publish(UIState::FailLevel);
    }));
    GrowAndPulse(tweens, Part(panel, "ButtonRewarded").transform());
    tweens.Scale(Part(panel, "ButtonNormal").transform(), 0.65f, 0.5f).SetDelay(NonRewardedButtonDelay);
}

void GUIManager::KillLevelSuccessSectionUi() {
    engine::GameObject& panel = *_levelSuccessSectionUi.Get();
    if (!panel.activeSelf()) return;
    auto& tweens = Tweens();
    tweens.Fade(PartWith<engine::Text>(panel, "TitleText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "MultiplierAmountText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "EarnedAmountText"), 0, 0.5f);
    tweens.Fade(PartWith<engine::Image>(panel, "CollectibleIcon"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 0, 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonRewarded").transform(), 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "RewardedIcon"), 0, 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonNormal").transform(), 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 0, 0.3f).OnComplete([p = engine::Ref(panel)] {
        if (engine::GameObject* g = p.Get()) g->SetActive(false);
    });
    KillDimBg();
}

void GUIManager::KillLevelFailedSectionUi() {
    engine::GameObject& panel = *_levelFailedSectionUi.Get();
    if (!panel.activeSelf()) return;
    auto& tweens = Tweens();
    tweens.Fade(PartWith<engine::Image>(panel, "TitleBg"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "TitleText"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Text>(panel, "SadFace"), 0, 0.25f);
    tweens.Fade(PartWith<engine::Image>(panel, "ButtonBg"), 0, 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonRewarded").transform(), 0.25f);
    StopAndShrink(tweens, Part(panel, "ButtonNormal").transform(), 0.3f).OnComplete([p = engine::Ref(panel)] {
        if (engine::GameObject* g = p.Get()) g->SetActive(false);
    });
    KillDimBg();
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) {
    PressResultButton(buttonType, &LevelManager::OnLevelSuccess);
}

void GUIManager::LevelFailButtons(ButtonType buttonType) { PressResultButton(buttonType, &LevelManager::OnLevelFail); }

void GUIManager::PressResultButton(ButtonType buttonType, void (LevelManager::*levelResult)()) {
    if (!_buttonState) return;
    _buttonState = false;
    if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal)
        OutOfRange("buttonType", static_cast<int>(buttonType));
    audioManager->PlaySfx("Button", 1);
    // The rewarded success button shows the session's coins times RewardedCoinMultiplier, so it pays that.
    const bool rewardedWin = buttonType == ButtonType::Rewarded && levelResult == &LevelManager::OnLevelSuccess;
    DoTransition(WhileAlive([this, levelResult, rewardedWin] {
        if (rewardedWin) gameplayManager->MultiplyBonus(static_cast<float>(RewardedCoinMultiplier));
        gameplayManager->EndSession();
        (levelManager.Get()->*levelResult)();
        SetUIState(UIState::MainMenu, true, 0, 1);
    }));
}

}  // namespace game
