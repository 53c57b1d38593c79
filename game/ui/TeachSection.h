#pragma once
// The cards that teach each prop once. At the first level of the catalogue where a trap, a trigger tile
// and its gate, a finish line or a coin stands, a card with the prop's picture and one line shows in the
// main menu before the first swipe, over the level strip so that it hides no ball. A tap on it (or Enter,
// Space, the pad's A) takes it away and shows the next one, if that level brings two; the first swipe
// takes them all away and plays as ever. A card once shown is stored for the player
// (PlayerPreferences::TAUGHT_PROPS) and never comes again by itself; the settings panel shows them all.
#include <array>
#include <string_view>
#include <vector>
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/rules/Board.h"
#include "game/ui/ButtonFocus.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PauseSection;
class PuzzleSelect;
class SettingsSection;

class TeachSection : public TandroBehavior {
public:
    static constexpr std::string_view kTypeName = "TeachSection";

    /// The props a card teaches, in the order cards of one level come; a prop's stored bit is 1 << its value.
    enum class Prop { Trap, Tile, Finish, Coin };
    static constexpr std::array<Prop, 4> kProps = {Prop::Trap, Prop::Tile, Prop::Finish, Prop::Coin};
    /// The card's one line for `prop`.
    static std::string_view LineOf(Prop prop);
    /// Whether `board` has `prop` on it.
    static bool Has(const rules::Board& board, Prop prop);

    /// Finds the panel, the card's line and the pictures; a missing part fails, naming it.
    void Awake() override;
    void Start() override;
    /// Opens the cards of a new board's level, once the main menu shows it; the keys while open. Each
    /// card shown is traced as "teach" with its prop ("trap", "tile", "finish", "coin").
    void Update() override;

    /// Shows every card, one after another (the settings panel's "Prop cards").
    void ShowAll();
    bool isOpen() const { return !queue.empty(); }
    /// The prop whose card shows; only while open.
    Prop showing() const { return queue.front(); }

    static void Register(engine::ComponentRegistry& registry);

private:
    /// The props whose first level in the catalogue is slot `slot`.
    std::vector<Prop> FirstAt(int slot);
    void Open(std::vector<Prop> props);
    void ShowFront();
    /// The tap: the next card, or none.
    void Next();
    void Close();

    std::vector<Prop> queue;                  ///< the card showing first, then those still to come
    std::array<int, kProps.size()> firstSlot{};  ///< 0 until the catalogue has been read
    int64_t openedFrame = -1;                 ///< keys of the frame that opened the card are not its own
    engine::Ref<engine::GameObject> board;    ///< the last board looked at
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> shade;  ///< a faint veil over the whole screen (past the safe area) that sets the card above the menu; takes no taps
    engine::Ref<engine::Button> card;
    engine::Ref<PauseSection> pause;
    engine::Ref<SettingsSection> settings;
    engine::Ref<PuzzleSelect> select;
    engine::Ref<engine::Text> line;
    std::array<engine::Ref<engine::GameObject>, kProps.size()> pictures;
    ui::ButtonFocus focus;
};

}  // namespace game
