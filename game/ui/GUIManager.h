#pragma once
// The one UI manager of the game scene. It owns every screen-space UI object: the level strip and the
// controls hint of the main menu, the heads-up display and praise word of play, the coin counter, the
// result panels, the transition cover and the dimming panel.
//
// A state request tears down the sections that do not belong to the requested state at once and builds
// the new state's sections a moment later (through the delayed calls). The published state
// `guiActiveState` changes only when the intro of the new state has finished; the intros that publish it
// hold `_isTransition` while they run, and requests that meet it are dropped. Each section (coin counter,
// level strip, controls hint, heads-up display, praise word, result panels, transition cover, dimming
// panel) is a component of its own that holds its parts and tweens, and the manager hands on to it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/ui/ButtonType.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/DimPanel.h"
#include "game/ui/HeadsUpDisplay.h"
#include "game/ui/LevelStrip.h"
#include "game/ui/PuzzleTitle.h"
#include "game/ui/PraiseWord.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/ResultPanels.h"
#include "game/ui/SaveNote.h"
#include "game/ui/TransitionCover.h"
#include "game/ui/UIState.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Slider;
class TweenSystem;
}  // namespace engine

namespace game {

class GUIManager : public TandroBehavior {
public:
    static constexpr float UiNotSpecificAnimDuration = 0.5f;
    static constexpr float NonRewardedButtonDelay = 1.5f;
    static constexpr std::string_view LevelFailedSectionUiObjName = "LevelFailedSection";
    static constexpr int RewardedCoinMultiplier = 4;
    static constexpr std::string_view LevelSuccessSectionUiObjName = "LevelSuccessSection";
    static constexpr std::string_view LevelProgressSectionObjName = "CurrentLevelProgress";
    static constexpr std::string_view CollectibleUiObjName = "CollectibleSection";
    static constexpr std::string_view ControllerUiObjName = "ControllerSection";
    static constexpr std::string_view LevelsSectionObjName = "LevelsSection";
    static constexpr std::string_view DimObjBgName = "DIMBg";

    // ---- Fields, in the order the scene knows them ----
    int _currentLevel = 1;          ///< stored level, re-read at every state request
    int _currentCoinAmount = 0;     ///< stored coin total, re-read at every state request
    const std::array<std::string, 4> SuccessTexts{"Great!", "Awesome!", "Perfect!", "Success!"};
    engine::Ref<engine::GameObject> _mainCamera;        ///< converts world positions to screen points
    bool _isTransition = false;                         ///< while set, state requests are dropped
    UIState guiActiveState = UIState::Preload;          ///< the state whose intro has finished
    float _popTextDuration = 1;                         ///< seconds the praise word stays after the last call
    engine::Ref<PraiseWord> praiseWord;                  ///< the praise word over the board
    engine::Ref<engine::GameObject> transitionObj;
    engine::Ref<TransitionCover> transitionCover;       ///< the cover on transitionObj
    bool isTransition = false;                          ///< while set, the restart button is ignored
    engine::Ref<ResultPanels> resultPanels;             ///< the success and failure panels section
    engine::Ref<SaveNote> saveNote;                     ///< says when progress could not be saved
    engine::Ref<HeadsUpDisplay> headsUpDisplay;          ///< the heads-up display section
    engine::Ref<CoinCounter> coinCounter;                ///< the coin counter section
    engine::Ref<ControlsHint> controlsHint;             ///< the main menu's controls hint section
    engine::Ref<LevelStrip> levelStrip;                  ///< the main menu's level strip section
    engine::Ref<PuzzleTitle> puzzleTitle;                ///< in its place in a puzzle
    engine::Ref<DimPanel> dimPanel;                      ///< the dimming panel section
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::GameObject> muteIcon;           ///< shows while the sound is off
    engine::Ref<PuzzleSelect> puzzleSelect;              ///< the puzzle select screen

    /// Sets up the display and finds the UI parts; a missing part fails, naming it.
    void Awake() override;
    /// Asks for the main menu.
    void Start() override;
    /// The key H asks for play directly; the mute icon follows the sound setting, the undo button answers
    /// only while there is a swipe to take back, and the controls hint names the keys once a keyboard is
    /// known and keys were used or no pointer has moved.
    void Update() override;

    // ---- State machine, cover and dim ----
    /// Requests a state; the amounts matter only for SuccessLevel (the level's coins, the bonus factor).
    /// Dropped while `_isTransition` is set; Preload is rejected with an out-of-range error.
    void SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                    float gainedMultiplier);
    /// Plays the cover and runs doOnComplete when the screen is fully covered. No guard of its own.
    void DoTransition(std::function<void()> doOnComplete);
    /// Dims, then runs doOnComplete; does nothing at all while the panel is already up.
    void DoDimBg(std::function<void()> doOnComplete);
    /// Undims, if dimmed, and deactivates the panel afterwards.
    void KillDimBg();
    /// The restart button's way: all sound stops, "Button" plays, the cover grows, and `rebuild` runs
    /// when the screen is covered; the button and this are ignored until 0.5 s after that. False when ignored.
    bool CoverAndRebuild(std::function<void()> rebuild);
    /// Opens the puzzle select over the main menu.
    void OpenPuzzleSelect();
    /// The heads-up display's progress bar.
    engine::Slider* LevelProgressBar() const;

    // ---- Result panels ----
    /// Opens the success panel with the level's coins times the bonus factor; nothing if it is open.
    void InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
    /// Closes the success panel and undims; nothing if it is closed.
    void KillLevelSuccessSectionUi();
    void InitLevelFailedSectionUi();
    void KillLevelFailedSectionUi();
    /// Click handlers: ignored until the panel's buttons are live, and after the first press; then cover the screen, then end the session, store the result and ask for the main menu.
    void LevelSuccessButtons(ButtonType buttonType);
    void LevelFailButtons(ButtonType buttonType);
    /// Puzzle mode's Undo, from the heads-up display's button, the failure panel's or a key: takes the
    /// last swipe back when the game can (the failure panel's only once its buttons answer).
    void UndoPressed();
    /// After a loss taken back: the failure panel goes and play is published again.
    void ReturnToPlay();

    // ---- Heads-up display and praise word ----
    /// Shows the display of its kind; its intro publishes InGame.
    void InitLevelProgressSection();
    /// Runs its outro whether or not the section is showing.
    void KillLevelProgressSection();
    /// Shows a race position ("2nd"); only on a showing race display, and only when it changes.
    void UpdateRacingPos(int playerPos);
    /// No word picks one of SuccessTexts. `textColor` is not applied: the word is always pure green.
    void PopText(std::optional<std::string> popText, bool repeatAnim, const std::string& textColor);
    /// Hides the praise word; runs on the timer that PopText sets.
    void KillPopText();

    // ---- Coin counter: handed on to the section ----
    /// Flies one icon from a world position (or the player) to the counter and counts the amount up.
    /// `textActive` has no effect.
    void AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool textActive,
                            bool centerPlayer, engine::Vec3 fromPosition);
    /// Ends a running count and shows the amount; nothing while the counter is hidden.
    void ResetCoinNumerator(int amount);
    void InitCollectibleSection();
    void KillCollectibleSection();
    /// The counter's pop when an icon arrives.
    void CollectibleUpdatedAnim();
    /// A floating "+N" beside the counter; calls within 1.75 s add up. Whole amounts only.
    void AddFloatingText(float amountToAdd, float textAnimDuration, engine::Vec3 textStartPos);
    void FloatingTextComplete();

    // ---- Level strip ----
    /// Shows the group of five levels that holds the stored level; its intro publishes MainMenu.
    void InitLevelsSection();
    void KillLevelsSection();

    // ---- Controls hint ----
    /// The controls hint section's Show and Hide.
    void InitControlsSection();
    void KillControlsSection();
    /// Returns every tween with this id to its start and kills it.
    void KillObjAnimLoop(const std::string& animName);

    /// Makes GUIManager configurable from templates (UIState must be registered first).
    static void Register(engine::ComponentRegistry& registry);

private:
    /// The end of an intro: requests are taken again and `state` is published (and traced as "ui.state").
    void Publish(UIState state);
    void OnResetButton();
    void PressResultButton(ButtonType buttonType, void (LevelManager::*levelResult)());
    /// The active object with this tag; none fails, naming the tag.
    engine::GameObject& Tagged(std::string_view tag) const;
    engine::TweenSystem& Tweens() const;
    /// The out-of-range failure of an enumeration argument, naming it and carrying its value.
    [[noreturn]] static void OutOfRange(std::string_view argument, int value);
};

}  // namespace game
