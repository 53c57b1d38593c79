#include "game/ui/PauseSection.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelKeys.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::CanvasOf;
using ui::Part;
using ui::PartWith;
using ui::WithIn;

void PauseSection::Awake() {
    engine::GameObject& root = gameObject();
    panel = Part(root, "Panel");
    title = PartWith<engine::Text>(*panel.Get(), "Title");
    resumeButton = PartWith<engine::Button>(*panel.Get(), "Resume");
    restartButton = PartWith<engine::Button>(*panel.Get(), "Restart");
    settingsButton = PartWith<engine::Button>(*panel.Get(), "Settings");
    quitButton = PartWith<engine::Button>(*panel.Get(), "Quit");
    resumeLabel = WithIn<engine::Text>(resumeButton->gameObject());
    quitLabel = WithIn<engine::Text>(quitButton->gameObject());
    engine::GameObject& canvas = CanvasOf(root);
    pauseButton = PartWith<engine::Button>(canvas, "PauseButton");
    settings = PartWith<SettingsSection>(canvas, SettingsSection::kTypeName);
    select = PartWith<PuzzleSelect>(canvas, PuzzleSelect::kTypeName);
}

void PauseSection::Start() {
    LoadManagers();
    resumeButton->onClick.AddListener([this] { Resume(); });
    restartButton->onClick.AddListener([this] { OnRestart(); });
    settingsButton->onClick.AddListener([this] {
        if (auto* s = settings.Get()) s->Open();
    });
    quitButton->onClick.AddListener([this] { OnQuit(); });
    pauseButton->onClick.AddListener([this] { Pause("button"); });
}

void PauseSection::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    SettingsSection* panelAbove = settings.Get();
    const bool settingsOpen = panelAbove && panelAbove->isOpen();
    const int64_t frame = world().time().frameCount();
    const bool inMenu = uiManager->guiActiveState == UIState::MainMenu;
    if (input && input->focusChanged() && !input->hasFocus() && !isOpen()) Pause("focus");
    // The puzzle select's keys are its own; it closes itself.
    const engine::Input* keys = ui::PanelHoldsKeys(frame, select.Get()) ? nullptr : input;
    if (keys && keys->GetKeyDown(engine::Key::Escape) && lastChange != frame) {
        if (settingsOpen) panelAbove->Close();
        else if (isOpen()) Resume();
        else if (inMenu) {
            if (CanQuit()) AskQuit();
        }
        else Pause("key");
    } else if (keys && keys->GetKeyDown(engine::Key::PadStart) && lastChange != frame && !settingsOpen) {
        if (isOpen()) Resume();
        else Pause("key");
    } else if (keys && keys->GetKeyDown(engine::Key::PadB) && lastChange != frame && (isOpen() || settingsOpen)) {
        // B backs out: of the settings first, then of the overlay.
        if (settingsOpen) panelAbove->Close();
        else Resume();
    } else if (keys && isOpen() && !settingsOpen && lastChange != frame &&
               (!panelAbove || panelAbove->changedFrame() != frame)) {
        focus.HandleKeys(*keys);
    }
    pauseButton->gameObject().SetActive(uiManager->guiActiveState == UIState::InGame && !isOpen());
}

void PauseSection::Pause(std::string_view reason) { Open(Mode::Paused, reason); }

void PauseSection::AskQuit() { Open(Mode::AskQuit, "quit"); }

void PauseSection::Open(Mode mode, std::string_view reason) {
    if (isOpen()) return;
    shown = mode;
    lastChange = world().time().frameCount();
    engine::Time& time = world().time();
    timeScaleBefore = time.timeScale();
    time.SetTimeScale(0);
    if (auto* audio = engine::AudioSystem::Find(world())) audio->mixer().SetPaused(true);
    balls.Hold(gameObject().scene());
    const bool asking = mode == Mode::AskQuit;
    title->SetText(asking ? "QUIT THE GAME?" : "PAUSED");
    resumeLabel->SetText(asking ? "Back" : "Resume");
    quitLabel->SetText(CanQuit() ? "Quit" : "Main menu");
    restartButton->gameObject().SetActive(!asking);
    settingsButton->gameObject().SetActive(!asking);
    covered = false;
    panel->SetActive(true);
    std::vector<engine::Ref<engine::Button>> order{resumeButton};
    if (!asking) order.insert(order.end(), {restartButton, settingsButton});
    order.push_back(quitButton);
    focus.SetButtons(std::move(order));
    world().trace().Emit("pause", {{"reason", std::string(reason)}});
}

void PauseSection::SetCovered(bool value) {
    covered = value;
    panel->SetActive(isOpen() && !covered);
}

void PauseSection::Resume() {
    if (!isOpen()) return;
    // The settings can be open over the overlay, so they are closed along with it.
    if (auto* s = settings.Get(); s && s->isOpen()) s->Close();
    shown = Mode::Closed;
    lastChange = world().time().frameCount();
    focus.Clear();
    panel->SetActive(false);
    balls.Release();
    if (auto* audio = engine::AudioSystem::Find(world())) audio->mixer().SetPaused(false);
    // The earlier scale comes back, not simply 1: a game running at 0.5 resumes at 0.5.
    world().time().SetTimeScale(timeScaleBefore);
    world().trace().Emit("resume", {});
}

// The restart button's own path: the same sound, cover and board rebuilt.
void PauseSection::OnRestart() {
    // Resuming first gives back time, sounds and balls before the reset button's listeners run.
    Resume();
    if (engine::Button* reset = uiManager->resetButton.Get()) reset->onClick.Invoke();
}

void PauseSection::OnQuit() {
    if (CanQuit()) {
        world().trace().Emit("quit", {});
        world().RequestQuit();
        return;
    }
    world().trace().Emit("main_menu", {{"reason", "pause"}});
    if (!PuzzleSession::Of(world())) return OnRestart();
    // From a puzzle the main menu is the ladder's.
    Resume();
    uiManager->CoverAndRebuild(WhileAlive([this] { levelManager->LeavePuzzle(); }));
}

bool PauseSection::CanQuit() const { return engine::DeviceFeatures::Of(world()).canQuit; }

void PauseSection::Register(engine::ComponentRegistry& registry) { registry.Register<PauseSection>(std::string(kTypeName)); }

}  // namespace game
