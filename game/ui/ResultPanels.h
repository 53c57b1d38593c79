#pragma once
// The success and failure panels, a section of the UI that holds both panels, their buttons and the gate
// that lets a press through. Each panel has a random title and two buttons: a pulsing rewarded choice and
// a normal one that grows in late; the success panel also shows the coins that the level earned and sends
// them to the coin counter. In puzzle mode the failure panel's late button is Undo instead (its normal
// one would only retry too). GUIManager adds it to its own object and hands on to it; a press is the
// manager's to follow up, since it covers the screen and moves the level on.
#include <array>
#include <functional>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class TweenSystem;
template <class T> class ValueTween;
}  // namespace engine

namespace game {

class GUIManager;

class ResultPanels : public engine::Component {
public:
    const std::array<std::string, 3> FailTexts{"Unlucky", "Failed", "Try Again"};
    engine::Ref<engine::GameObject> _levelSuccessSectionUi;
    engine::Ref<engine::GameObject> _levelFailedSectionUi;
    engine::Ref<engine::Button> rewardedSuccessButton;
    engine::Ref<engine::Button> rewardedFailButton;
    engine::Ref<engine::Button> normalSuccessButton;
    engine::Ref<engine::Button> normalFailButton;
    engine::Ref<engine::Button> undoFailButton;  ///< puzzle mode's, in the normal one's place
    bool _buttonState = false;  ///< while false, the buttons are ignored

    /// Finds both panels and their buttons under the manager's object and wires the buttons to the
    /// manager's click handlers; `mainCamera` places the earned coins. A missing part fails, naming it.
    void FindParts(engine::Ref<GUIManager> guiManager, engine::Ref<engine::GameObject> mainCamera);
    /// Opens the success panel with the level's coins times the bonus factor; `shown` runs when the button
    /// row has faded in, and from then on the buttons answer. Nothing, and false, if it is open already.
    bool ShowSuccess(float levelCoinCollectedAmount, float gainedMultiplier, int storedCoins,
                     std::function<void()> shown);
    /// The failure panel's counterpart of ShowSuccess.
    bool ShowFailure(std::function<void()> shown);
    /// Closes a panel; nothing, and false, if it is closed.
    bool HideSuccess();
    bool HideFailure();
    /// Lets one press through once the buttons answer, and shuts the gate behind it.
    bool TakePress();

private:
    engine::TweenSystem& Tweens() const;
    /// The buttons answer, and `shown` runs, once the button row has faded in.
    void AnswerAfter(engine::ValueTween<float>& buttonRowFade, std::function<void()> shown);
    /// The failure panel's late button: Undo in puzzle mode, else the normal one.
    engine::GameObject& FailLateButton() const;

    engine::Ref<GUIManager> manager;
    engine::Ref<engine::GameObject> camera;
};

}  // namespace game
