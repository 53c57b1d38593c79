#pragma once
// The coin counter: a background, a coin icon and a whole number, and the floating "+N" beside it; a
// section of the UI that holds its parts. In play it counts the level's own coins from 0, and a caption
// under it says so; elsewhere it shows the stored total, without the caption. Each add flies one copy of the icon from near where the coins
// were earned to the counter, and counts the number up. GUIManager adds it to the section's object and
// hands on to it.
#include <string_view>
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class TweenSystem;
}  // namespace engine

namespace game {

class CoinCounter : public engine::Component {
public:
    static constexpr int MaxIconAmount = 1;
    static constexpr std::string_view LevelCoinsCaption = "this level";

    bool _floatingTextOnGoing = false;

    /// Finds the parts under the section's object; `mainCamera` projects world positions to the screen.
    void FindParts(engine::Ref<engine::GameObject> mainCamera);
    /// Shows the counter with `amount`; nothing if it shows already.
    void Show(int amount);
    void Hide();
    /// Ends a running count and shows the amount; nothing while the counter is hidden.
    void ResetCoinNumerator(int amount);
    /// Flies one icon from a world position to the counter and counts the amount up.
    void Add(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, engine::Vec3 fromPosition);
    /// Whether the number is the level's coins (captioned so) rather than the stored total.
    void LabelLevelCoins(bool levelCoins);
    /// The counter's pop when an icon arrives.
    void CollectibleUpdatedAnim();
    /// A floating "+N" beside the counter; calls within 1.75 s add up. Whole amounts only.
    void AddFloatingText(float amountToAdd, float textAnimDuration, engine::Vec3 textStartPos);
    void FloatingTextComplete();

private:
    engine::TweenSystem& Tweens() const;
    engine::Vec3 ScreenPoint(engine::Vec3 world) const;

    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> background, icon;
    engine::Ref<engine::Text> number, floating, caption;
};

}  // namespace game
