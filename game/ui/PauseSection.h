#pragma once
// The pause overlay over play: Resume, Restart, Settings, Quit. Escape, the heads-up display's pause
// button, or the window losing focus opens it; game time stands still under it (time scale 0), sounds
// hold where they are, and the balls take no swipes. In the main menu Escape asks whether to quit, with
// Quit and Back. Opening and closing are traced as "pause" (with its reason) and "resume". Where the run
// cannot end itself (a page), Quit is "Main menu": the restart button's path, traced as "main_menu" (from
// a puzzle it leads to the ladder's menu), and the main menu's Escape asks nothing. The settings panel opened over the overlay hides it until it closes.
#include <string_view>
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/ui/BallHold.h"
#include "game/ui/ButtonFocus.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PuzzleSelect;
class SettingsSection;

class PauseSection : public TandroBehavior {
public:
    static constexpr std::string_view kTypeName = "PauseSection";
    enum class Mode { Closed, Paused, AskQuit };

    /// Finds the panel, its buttons and the corner pause button; a missing part fails, naming it.
    void Awake() override;
    /// Links the managers and wires the buttons.
    void Start() override;
    /// Escape, focus loss, the pause button's visibility, and the panel's keys.
    void Update() override;

    /// Stops game time and sounds and shows the overlay; `reason` is traced ("key", "button", "focus").
    void Pause(std::string_view reason);
    /// Asks whether to quit (the main menu's Escape); time stands meanwhile too.
    void AskQuit();
    /// Closes the overlay and gives time and sounds back.
    void Resume();
    Mode mode() const { return shown; }
    bool isOpen() const { return shown != Mode::Closed; }
    /// Hides the overlay's panel while another panel lies over it, and shows it again.
    void SetCovered(bool value);
    /// The frame in which the overlay last opened or closed (panels ignore that frame's keys).
    int64_t changedFrame() const { return lastChange; }

    static void Register(engine::ComponentRegistry& registry);

private:
    void Open(Mode mode, std::string_view reason);
    void OnRestart();
    void OnQuit();
    bool CanQuit() const;

    Mode shown = Mode::Closed;
    int64_t lastChange = -1;
    bool covered = false;
    float timeScaleBefore = 1;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> resumeButton, restartButton, settingsButton, quitButton;
    engine::Ref<engine::Text> resumeLabel, quitLabel;
    engine::Ref<engine::Button> pauseButton;      ///< in the corner of the display during play
    engine::Ref<SettingsSection> settings;
    engine::Ref<PuzzleSelect> select;
    BallHold balls;
    ui::ButtonFocus focus;
};

}  // namespace game
