#include "game/ui/GUIManager.h"

#include <stdexcept>
#include <fmt/format.h>
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelManager.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/UiParts.h"
#include "game/ui/WordPick.h"

namespace game {

using ui::Part;
using ui::PartWith;
using ui::With;

namespace {
constexpr float kIdleAlpha = 0.4f;
}  // namespace

void GUIManager::Awake() {
    RootManager::Of(world()).Register(*this);

    auto& screen = engine::Screen::In(world());
    const float height = static_cast<float>(screen.height());
    const float width = static_cast<float>(screen.width());
    screen.SetVSyncCount(0);
    screen.SetTargetFrameRate(60);
    screen.SetResolution(480, static_cast<int>(480.0f * height / width), true, 60);

    engine::GameObject& root = gameObject();
    engine::GameObject& safeArea = Part(root, "SafeArea");
    transitionObj = Part(root, "Transition");
    transitionCover = transitionObj->AddComponent<TransitionCover>();
    transitionCover->FindParts();
    _mainCamera = Tagged("MainCamera");

    engine::GameObject& reset = Tagged("resetbut");
    resetButton = With<engine::Button>(reset);
    resetButton->onClick.AddListener(WhileAlive([this] { OnResetButton(); }));
    reset.SetActive(false);

    dimPanel = Part(safeArea, DimObjBgName).AddComponent<DimPanel>();
    dimPanel->FindParts();
    controlsHint = Part(safeArea, ControllerUiObjName).AddComponent<ControlsHint>();
    controlsHint->FindParts();
    levelStrip = Part(safeArea, LevelsSectionObjName).AddComponent<LevelStrip>();
    levelStrip->FindParts(controlsHint);
    puzzleTitle = Part(safeArea, "PuzzleTitle").AddComponent<PuzzleTitle>();
    puzzleTitle->FindParts(controlsHint);

    praiseWord = Part(root, "PopUpText").AddComponent<PraiseWord>();
    praiseWord->FindParts();

    headsUpDisplay = Part(safeArea, LevelProgressSectionObjName).AddComponent<HeadsUpDisplay>();
    headsUpDisplay->FindParts(Part(root, "PuzzleIngame"), reset);
    With<engine::Button>(headsUpDisplay->undoButton()).onClick.AddListener(WhileAlive([this] { UndoPressed(); }));

    muteIcon = Part(safeArea, "MuteIcon");
    puzzleSelect = PartWith<PuzzleSelect>(safeArea, PuzzleSelect::kTypeName);
    coinCounter = Part(safeArea, CollectibleUiObjName).AddComponent<CoinCounter>();
    coinCounter->FindParts(_mainCamera);

    resultPanels = root.AddComponent<ResultPanels>();
    resultPanels->FindParts(engine::Ref(this), _mainCamera);

    saveNote = root.AddComponent<SaveNote>();
    saveNote->FindParts(Part(safeArea, "SaveNote"));
}

void GUIManager::Start() {
    // SetUIState schedules its work through animManager, so the managers must be loaded before the
    // first request.
    LoadManagers();
    SetUIState(UIState::MainMenu, true, 0, 1);
}

void GUIManager::Update() {
    auto* input = world().GetSystem<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::H)) SetUIState(UIState::InGame, true, 0, 1);
    const GameSettings* settings = GameSettings::Find(world());
    if (engine::GameObject* icon = muteIcon.Get()) {
        const bool show = settings && settings->muted();
        if (icon->activeSelf() != show) icon->SetActive(show);
    }
    if (auto* undo = headsUpDisplay->undoButton().GetComponent<engine::Button>()) {
        const bool can = gameplayManager->CanUndo();
        if (undo->interactable != can) {
            undo->interactable = can;
            // A faded button while there is nothing to take back.
            for (engine::Graphic* g : headsUpDisplay->undoButton().GetComponentsInChildren<engine::Graphic>()) {
                engine::Rgba c = g->color();
                c.a = can ? 1.0f : kIdleAlpha;
                g->SetColor(c);
            }
        }
    }
    const bool keysUsed = input && input->keyboardUsed();
    const bool keyboard = keysUsed || engine::DeviceFeatures::Of(world()).keyboard;
    controlsHint->MentionKeys(keyboard && (keysUsed || !(input && input->pointerUsed())));
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                            float gainedMultiplier) {
    if (_isTransition) return;
    auto& prefs = PlayerPreferences::Instance(world());
    _currentLevel = prefs.GetLevel();
    _currentCoinAmount = prefs.coins();

    const float delay = delayBeforeTransition ? 0.25f : 0.1f;
    switch (uiState) {
        case UIState::MainMenu:
            KillLevelProgressSection();
            KillLevelSuccessSectionUi();
            KillLevelFailedSectionUi();
            animManager->CallAfter(
                WhileAlive([this] {
                    ResetCoinNumerator(_currentCoinAmount);
                    coinCounter->LabelLevelCoins(false);
                    InitLevelsSection();
                    InitControlsSection();
                    InitCollectibleSection();
                }),
                delay);
            return;
        case UIState::InGame:
            ResetCoinNumerator(0);
            coinCounter->LabelLevelCoins(true);
            KillLevelsSection();
            KillControlsSection();
            KillLevelSuccessSectionUi();
            KillLevelFailedSectionUi();
            animManager->CallAfter(
                WhileAlive([this] {
                    InitCollectibleSection();
                    InitLevelProgressSection();
                }),
                delay);
            return;
        case UIState::FailLevel:
            DoDimBg(WhileAlive([this] { InitLevelFailedSectionUi(); }));
            return;
        case UIState::SuccessLevel:
            DoDimBg(WhileAlive([this, levelCoinCollectedAmount, gainedMultiplier] {
                InitLevelSuccessSectionUi(levelCoinCollectedAmount, gainedMultiplier);
            }));
            return;
        case UIState::Preload:
            break;
    }
    OutOfRange("uiState", static_cast<int>(uiState));
}

void GUIManager::DoTransition(std::function<void()> doOnComplete) { transitionCover->Play(std::move(doOnComplete)); }

void GUIManager::DoDimBg(std::function<void()> doOnComplete) { dimPanel->Dim(std::move(doOnComplete)); }

void GUIManager::KillDimBg() { dimPanel->Undim(); }

engine::Slider* GUIManager::LevelProgressBar() const { return headsUpDisplay->progressBar(); }

void GUIManager::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    // The panel's intro publishes the state, and requests wait until it has.
    if (resultPanels->ShowSuccess(levelCoinCollectedAmount, gainedMultiplier, _currentCoinAmount,
                                  WhileAlive([this] { Publish(UIState::SuccessLevel); })))
        _isTransition = true;
}

void GUIManager::InitLevelFailedSectionUi() {
    // The flag is raised after ShowFailure returns, so the callback must not run inside that call:
    // Publish would lower the flag too early, it would then stay up, and later state requests
    // would be dropped. The same holds for the other sections that publish from their intro.
    if (resultPanels->ShowFailure(WhileAlive([this] { Publish(UIState::FailLevel); }))) _isTransition = true;
}

void GUIManager::KillLevelSuccessSectionUi() {
    // The dimming is lifted only if a panel was really taken down, so SetUIState can call both
    // Kill methods without knowing which result was showing.
    if (resultPanels->HideSuccess()) KillDimBg();
}

void GUIManager::KillLevelFailedSectionUi() {
    if (resultPanels->HideFailure()) KillDimBg();
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) {
    PressResultButton(buttonType, &LevelManager::OnLevelSuccess);
}

void GUIManager::LevelFailButtons(ButtonType buttonType) { PressResultButton(buttonType, &LevelManager::OnLevelFail); }

// Success and failure differ only in the LevelManager method to run, which is passed in as a
// member pointer. A press that TakePress refuses ends before the sound and the transition.
void GUIManager::PressResultButton(ButtonType buttonType, void (LevelManager::*levelResult)()) {
    if (!resultPanels->TakePress()) return;
    if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal)
        OutOfRange("buttonType", static_cast<int>(buttonType));
    audioManager->PlaySfx("Button", 1);
    // The rewarded success button shows the session's coins times RewardedCoinMultiplier, so it pays that.
    const bool rewardedWin = buttonType == ButtonType::Rewarded && levelResult == &LevelManager::OnLevelSuccess;
    // The order matters: the bonus is multiplied while the session is still open, then the session
    // ends, then the level's result is handled. SetUIState comes last because it reads level and
    // coins from the preferences, and a change made after it would not show in the menu.
    DoTransition(WhileAlive([this, levelResult, rewardedWin] {
        if (rewardedWin) gameplayManager->MultiplyBonus(static_cast<float>(RewardedCoinMultiplier));
        gameplayManager->EndSession();
        (levelManager.Get()->*levelResult)();
        SetUIState(UIState::MainMenu, true, 0, 1);
    }));
}

void GUIManager::UndoPressed() {
    // Not under the restart's cover, nor on a failure panel that took another press already.
    if (isTransition || !gameplayManager->CanUndo()) return;
    if (guiActiveState == UIState::FailLevel && !resultPanels->TakePress()) return;
    audioManager->PlaySfx("Button", 1);
    gameplayManager->Undo();
}

void GUIManager::ReturnToPlay() {
    KillLevelFailedSectionUi();
    Publish(UIState::InGame);
}

void GUIManager::InitLevelProgressSection() {
    // The level-box kind's intro publishes play, and requests wait until it has.
    if (headsUpDisplay->Show(_currentLevel, WhileAlive([this] { Publish(UIState::InGame); }))) _isTransition = true;
}

void GUIManager::KillLevelProgressSection() { headsUpDisplay->Hide(); }

void GUIManager::UpdateRacingPos(int playerPos) { headsUpDisplay->UpdateRacingPos(playerPos); }

void GUIManager::PopText(std::optional<std::string> popText, bool repeatAnim, const std::string&) {
    // Only a missing text draws a random word from SuccessTexts; an empty string that was passed
    // in is used as it is. The unnamed last parameter has no effect.
    praiseWord->Pop(popText ? *popText : ui::PickWord(world().random(), SuccessTexts), repeatAnim, _popTextDuration);
}

void GUIManager::KillPopText() { praiseWord->KillPopText(); }

void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool,
                                    bool centerPlayer, engine::Vec3 fromPosition) {
    audioManager->PlaySfx("CoinCollect", 1);
    // No player is ever set as the centre, so a centred flight starts from the world origin.
    coinCounter->Add(amountToAdd, iconSpreadFactor, animSpeedMultiplier, centerPlayer ? engine::Vec3{} : fromPosition);
}

void GUIManager::ResetCoinNumerator(int amount) { coinCounter->ResetCoinNumerator(amount); }

// Shows the amount read by the last accepted SetUIState, not one fetched now.
void GUIManager::InitCollectibleSection() { coinCounter->Show(_currentCoinAmount); }

void GUIManager::KillCollectibleSection() { coinCounter->Hide(); }

void GUIManager::CollectibleUpdatedAnim() { coinCounter->CollectibleUpdatedAnim(); }

void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, engine::Vec3 textStartPos) {
    coinCounter->AddFloatingText(amountToAdd, textAnimDuration, textStartPos);
}

void GUIManager::FloatingTextComplete() { coinCounter->FloatingTextComplete(); }

void GUIManager::InitLevelsSection() {
    // The strip's (or a puzzle's title's) intro publishes the main menu; requests wait until it has.
    auto published = WhileAlive([this] { Publish(UIState::MainMenu); });
    const PuzzleSession* puzzle = PuzzleSession::Of(world());
    const bool shown = puzzle ? puzzleTitle->Show(*puzzle, GameContext::Of(world()).store(), std::move(published))
                              : levelStrip->Show(_currentLevel, std::move(published));
    if (shown) _isTransition = true;
}

void GUIManager::KillLevelsSection() {
    levelStrip->Hide();
    puzzleTitle->Hide();
}

void GUIManager::InitControlsSection() { controlsHint->Show(); }

void GUIManager::KillControlsSection() { controlsHint->Hide(); }

void GUIManager::KillObjAnimLoop(const std::string& animName) { ControlsHint::KillObjAnimLoop(Tweens(), animName); }

// Runs when an intro reports back, so until then guiActiveState still names the previous state
// even though the sections have begun to change.
void GUIManager::Publish(UIState state) {
    _isTransition = false;
    guiActiveState = state;
    world().trace().Emit("ui.state", {{"state", UIStateName(state)}});
}

void GUIManager::OnResetButton() {
    CoverAndRebuild([this] { levelManager->ResetCurrentlevel(); });
}

bool GUIManager::CoverAndRebuild(std::function<void()> rebuild) {
    if (isTransition) return false;
    engine::AudioSource::StopAllUnder(audioManager->gameObject());
    isTransition = true;
    audioManager->PlaySfx("Button", 1);
    DoTransition(WhileAlive([this, rebuild = std::move(rebuild)] {
        // Cleared first: a rebuild that fails leaves the button working.
        animManager->CallAfter(WhileAlive([this] { isTransition = false; }), 0.5f);
        rebuild();
    }));
    return true;
}

void GUIManager::OpenPuzzleSelect() { puzzleSelect->Open(); }

// Throws instead of returning null, so callers can use the reference without a test and a scene
// that lacks the tag fails with the tag's name.
engine::GameObject& GUIManager::Tagged(std::string_view tag) const {
    if (engine::GameObject* found = world().scene().FindWithTag(tag)) return *found;
    throw std::runtime_error(fmt::format("GUIManager: no active object is tagged \"{}\"", tag));
}

engine::TweenSystem& GUIManager::Tweens() const { return engine::TweenSystem::In(world()); }

void GUIManager::OutOfRange(std::string_view argument, int value) {
    throw std::out_of_range(fmt::format("{} is out of range: {}", argument, value));
}

void GUIManager::Register(engine::ComponentRegistry& registry) {
    // The field names are plain strings, so renaming a member does not rename the field registered
    // for it.
    registry.Register<GUIManager>("GUIManager")
        .Field("guiActiveState", &GUIManager::guiActiveState)
        .Field("_popTextDuration", &GUIManager::_popTextDuration);
}

}  // namespace game
