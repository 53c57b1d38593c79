#include "game/ui/SettingsSection.h"

#include <fmt/format.h>
#include <stdexcept>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PauseSection.h"
#include "game/ui/TeachSection.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::CanvasOf;
using ui::Part;
using ui::PartWith;
using ui::WithIn;

namespace {

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void SettingsSection::Awake() {
    engine::GameObject& root = gameObject();
    panel = Part(root, "Panel");
    engine::GameObject& p = *panel.Get();
    volumeBar = PartWith<engine::Slider>(p, "VolumeBar");
    volumeText = PartWith<engine::Text>(p, "VolumeText");
    volumeDown = PartWith<engine::Button>(p, "VolumeDown");
    volumeUp = PartWith<engine::Button>(p, "VolumeUp");
    muteButton = PartWith<engine::Button>(p, "Mute");
    hapticsButton = PartWith<engine::Button>(p, "Haptics");
    motionButton = PartWith<engine::Button>(p, "ReducedMotion");
    fullScreenButton = PartWith<engine::Button>(p, "FullScreen");
    backButton = PartWith<engine::Button>(p, "Back");
    propCardsButton = PartWith<engine::Button>(p, "PropCards");
    muteLabel = WithIn<engine::Text>(muteButton->gameObject());
    hapticsLabel = WithIn<engine::Text>(hapticsButton->gameObject());
    motionLabel = WithIn<engine::Text>(motionButton->gameObject());
    fullScreenLabel = WithIn<engine::Text>(fullScreenButton->gameObject());
    for (const auto& row : {muteButton, hapticsButton, motionButton, fullScreenButton})
        rowSlots.push_back(ui::With<engine::RectTransform>(row->gameObject()).anchoredPosition().y);
    backGap = rowSlots.back() - ui::With<engine::RectTransform>(backButton->gameObject()).anchoredPosition().y;
    engine::GameObject& canvas = CanvasOf(root);
    gearButton = PartWith<engine::Button>(canvas, "GearButton");
    pause = PartWith<PauseSection>(canvas, PauseSection::kTypeName);
    teach = PartWith<TeachSection>(canvas, TeachSection::kTypeName);
}

void SettingsSection::Start() {
    LoadManagers();
    auto change = [this](auto apply) {
        return [this, apply] {
            apply(Settings());
            Refresh();
        };
    };
    volumeDown->onClick.AddListener(change([](GameSettings& s) { s.SetVolume(s.volume() - kVolumeStep); }));
    volumeUp->onClick.AddListener(change([](GameSettings& s) { s.SetVolume(s.volume() + kVolumeStep); }));
    muteButton->onClick.AddListener(change([](GameSettings& s) { s.SetMuted(!s.muted()); }));
    hapticsButton->onClick.AddListener(change([](GameSettings& s) { s.SetHaptics(!s.haptics()); }));
    motionButton->onClick.AddListener(change([](GameSettings& s) { s.SetReducedMotion(!s.reducedMotion()); }));
    fullScreenButton->onClick.AddListener(change([](GameSettings& s) { s.SetFullScreen(!s.fullScreen()); }));
    backButton->onClick.AddListener([this] { Close(); });
    propCardsButton->onClick.AddListener([this] {
        Close();
        teach->ShowAll();
    });
    gearButton->onClick.AddListener([this] { Open(); });
}

void SettingsSection::Update() {
    // The overlay is held by handle; if it is gone, it counts as closed.
    const PauseSection* overlay = pause.Get();
    const bool paused = overlay && overlay->isOpen();
    // Set each frame, before the early return below, because the gear must also come and go while
    // this panel is closed.
    gearButton->gameObject().SetActive(uiManager->guiActiveState == UIState::MainMenu && !open && !paused);
    if (!open) return;
    Refresh();  // M and F11 work here too
    const auto* input = world().GetSystem<engine::Input>();
    const int64_t frame = world().time().frameCount();
    // Keys are ignored in the frame in which this panel opened or the overlay reports a change, so
    // that the press that caused it does not act here as well.
    if (!input || lastChange == frame || (overlay && overlay->changedFrame() == frame)) return;
    // On the volume buttons, Left and Right step the volume instead of moving the focus.
    const engine::Button* at = focus.focused();
    const bool onVolume = at == volumeDown.Get() || at == volumeUp.Get();
    if (onVolume && (input->GetKeyDown(engine::Key::Left) || input->GetKeyDown(engine::Key::Right))) {
        GameSettings& s = Settings();
        // Right wins if both keys went down in the same frame: from 50 the volume is set to 60,
        // while Left alone sets it to 40.
        s.SetVolume(s.volume() + (input->GetKeyDown(engine::Key::Right) ? kVolumeStep : -kVolumeStep));
        Refresh();
        // Leaves before HandleKeys, which would otherwise get the same key press.
        return;
    }
    focus.HandleKeys(*input);
}

void SettingsSection::Open() {
    if (open) return;
    open = true;
    lastChange = world().time().frameCount();
    panel->SetActive(true);
    if (auto* overlay = pause.Get()) overlay->SetCovered(true);
    balls.Hold(gameObject().scene());
    Refresh();
    focus.SetButtons({volumeDown, volumeUp, muteButton, hapticsButton, motionButton, fullScreenButton, backButton,
                      propCardsButton});
    focus.Move(-2);  // start on Back: a stray Enter changes nothing
    world().trace().Emit("settings", {{"open", true}});
}

void SettingsSection::Close() {
    if (!open) return;
    open = false;
    lastChange = world().time().frameCount();
    focus.Clear();
    panel->SetActive(false);
    if (auto* overlay = pause.Get()) overlay->SetCovered(false);
    balls.Release();
    world().trace().Emit("settings", {{"open", false}});
}

// Throws when the world has no settings, so callers can use the reference without a check.
GameSettings& SettingsSection::Settings() const {
    GameSettings* settings = GameSettings::Find(world());
    if (!settings) throw std::logic_error("SettingsSection: the game has no settings");
    return *settings;
}

bool SettingsSection::KeyboardKnown() const {
    const auto* input = world().GetSystem<engine::Input>();
    return engine::DeviceFeatures::Of(world()).keyboard || (input && input->keyboardUsed());
}

void SettingsSection::Refresh() {
    const GameSettings& s = Settings();
    const bool keys = KeyboardKnown();
    const engine::Haptics* haptics = world().GetSystem<engine::Haptics>();
    const bool canFeel = haptics && haptics->available();
    const bool canSwitch = engine::DeviceFeatures::Of(world()).canSwitchFullScreen;
    volumeBar->SetValue(static_cast<float>(s.volume()));
    volumeText->SetText(fmt::format("Effects volume {}", s.volume()));
    muteLabel->SetText(fmt::format("Sound: {}{}", OnOff(!s.muted()), keys ? " (M)" : ""));
    const bool vibrates = canFeel && haptics->deviceCanVibrate();
    hapticsLabel->SetText(fmt::format("{}: {}", vibrates ? "Vibration" : "Rumble", OnOff(s.haptics())));
    motionLabel->SetText(fmt::format("Reduced motion: {}", OnOff(s.reducedMotion())));
    fullScreenLabel->SetText(fmt::format("Full screen: {}{}", OnOff(s.fullScreen()), keys ? " (F11)" : ""));
    hapticsButton->gameObject().SetActive(canFeel);
    fullScreenButton->gameObject().SetActive(canSwitch);
    size_t slot = 0;
    for (const auto& row : {muteButton, hapticsButton, motionButton, fullScreenButton}) {
        if (!row->gameObject().activeSelf()) continue;
        auto& rect = ui::With<engine::RectTransform>(row->gameObject());
        rect.SetAnchoredPosition({rect.anchoredPosition().x, rowSlots[slot++]});
    }
    // Back and the prop cards stand side by side below the last row shown.
    for (const auto& bottom : {backButton, propCardsButton}) {
        auto& rect = ui::With<engine::RectTransform>(bottom->gameObject());
        rect.SetAnchoredPosition({rect.anchoredPosition().x, rowSlots[slot - 1] - backGap});
    }
}

void SettingsSection::Register(engine::ComponentRegistry& registry) {
    registry.Register<SettingsSection>(std::string(kTypeName));
}

}  // namespace game
