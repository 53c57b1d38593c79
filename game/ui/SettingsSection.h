#pragma once
// The settings panel: effects volume (a slider with - and +), sound on or off, haptics, reduced motion and
// full screen, Back, and the prop cards shown again (TeachSection). Reached from the gear button in the main menu's corner and from the pause
// overlay, which it hides while open; each change is stored and applied at once through GameSettings.
// It offers only what the device has: haptics while they can be felt (named rumble on a pad, vibration
// on a phone), full screen where the game can switch it, and the keys (M, F11) once a keyboard is known;
// the rows shown close up from the top, and Back and the prop cards follow them.
#include <string_view>
#include <vector>
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/ui/BallHold.h"
#include "game/ui/ButtonFocus.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameSettings;
class PauseSection;
class TeachSection;

class SettingsSection : public TandroBehavior {
public:
    static constexpr std::string_view kTypeName = "SettingsSection";
    static constexpr int kVolumeStep = 10;

    void Awake() override;
    void Start() override;
    /// The gear button's visibility and, while open, the panel's keys (Left and Right on the volume
    /// buttons step the volume).
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const { return open; }
    int64_t changedFrame() const { return lastChange; }

    static void Register(engine::ComponentRegistry& registry);

private:
    GameSettings& Settings() const;
    /// Labels, the slider and the rows shown, from the current settings and device.
    void Refresh();
    bool KeyboardKnown() const;

    bool open = false;
    int64_t lastChange = -1;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Slider> volumeBar;
    engine::Ref<engine::Text> volumeText, muteLabel, hapticsLabel, motionLabel, fullScreenLabel;
    engine::Ref<engine::Button> volumeDown, volumeUp, muteButton, hapticsButton, motionButton, fullScreenButton,
        backButton, propCardsButton;
    std::vector<float> rowSlots;  ///< the heights of the rows that can hide, from the top, as the content has them
    float backGap = 0;            ///< how far Back stands below the last row
    engine::Ref<engine::Button> gearButton;  ///< in the main menu's corner
    engine::Ref<PauseSection> pause;
    engine::Ref<TeachSection> teach;
    ui::ButtonFocus focus;
    BallHold balls;
};

}  // namespace game
