#include "game/ui/TeachSection.h"

#include <algorithm>
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/Level.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelKeys.h"
#include "game/ui/PauseSection.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::Part;
using ui::PartWith;
using ui::WithIn;

namespace {

constexpr std::array<std::string_view, TeachSection::kProps.size()> kPictureNames = {"TrapPicture", "TilePicture",
                                                                                     "FinishPicture", "CoinPicture"};

constexpr std::array<std::string_view, TeachSection::kProps.size()> kTraceNames = {"trap", "tile", "finish", "coin"};

int BitOf(TeachSection::Prop prop) { return 1 << static_cast<int>(prop); }

}  // namespace

std::string_view TeachSection::LineOf(Prop prop) {
    switch (prop) {
    case Prop::Trap: return "A ball that touches the spikes is lost";
    case Prop::Tile: return "Roll over a tile to open its gate";
    case Prop::Finish: return "A ball that reaches the flag wins";
    default: return "Coins are paid on the panel";
    }
}

bool TeachSection::Has(const rules::Board& b, Prop prop) {
    auto any = [](const rules::CellMap<bool>& m) {
        return std::any_of(m.begin(), m.end(), [](const auto& row) { return std::find(row.begin(), row.end(), true) != row.end(); });
    };
    switch (prop) {
    case Prop::Trap: return any(b.traps);
    case Prop::Tile: return !b.tiles.empty();
    case Prop::Finish: return any(b.finish);
    default: return any(b.coins) || b.coinsTaken > 0;
    }
}

void TeachSection::Awake() {
    engine::GameObject& root = gameObject();
    panel = Part(root, "Panel");
    shade = Part(root, "Shade");
    engine::GameObject& p = *panel.Get();
    card = PartWith<engine::Button>(p, "Card");
    line = PartWith<engine::Text>(p, "Line");
    for (size_t k = 0; k < kProps.size(); ++k) pictures[k] = Part(p, kPictureNames[k]);
    engine::GameObject& canvas = ui::CanvasOf(root);
    pause = PartWith<PauseSection>(canvas, PauseSection::kTypeName);
    settings = PartWith<SettingsSection>(canvas, SettingsSection::kTypeName);
    select = PartWith<PuzzleSelect>(canvas, PuzzleSelect::kTypeName);
}

void TeachSection::Start() {
    LoadManagers();
    card->onClick.AddListener([this] { Next(); });
}

void TeachSection::Update() {
    engine::GameObject* now = gameplayManager->world.Get();
    const bool menu = uiManager->guiActiveState == UIState::MainMenu && gameplayManager->state == SceneState::MainMenu;
    if (isOpen() && (gameplayManager->state != SceneState::MainMenu || (board.Get() && now != board.Get()))) Close();
    // A puzzle is played by those who know the ladder: its board is no level of the catalogue.
    if (now && now != board.Get() && menu && !PuzzleSession::Of(world())) {
        board = engine::Ref(*now);
        std::vector<Prop> untaught;
        const int taught = PlayerPreferences::Instance(world()).GetTaughtProps();
        for (Prop prop : FirstAt(levelManager->realLevel()))
            if ((taught & BitOf(prop)) == 0) untaught.push_back(prop);
        if (!untaught.empty() && !isOpen()) Open(std::move(untaught));
    }
    // The keys belong to the pause overlay, the settings panel or the puzzle select while one is open.
    const int64_t frame = world().time().frameCount();
    const bool covered = ui::PanelHoldsKeys(frame, pause.Get(), settings.Get(), select.Get());
    if (!isOpen() || openedFrame == frame || covered) return;
    if (const auto* input = world().GetSystem<engine::Input>()) focus.HandleKeys(*input);
}

void TeachSection::ShowAll() { Open({kProps.begin(), kProps.end()}); }

std::vector<TeachSection::Prop> TeachSection::FirstAt(int slot) {
    if (firstSlot.front() == 0) {
        // Read once per run: the catalogue's templates do not change while it plays.
        for (int s = static_cast<int>(Level::levels.size()); s >= 1; --s) {
            const rules::Board b = SlotBoard(world(), s);
            for (size_t k = 0; k < kProps.size(); ++k)
                if (Has(b, kProps[k])) firstSlot[k] = s;
        }
        for (int& s : firstSlot) s = s == 0 ? -1 : s;  // a prop no level has
    }
    std::vector<Prop> out;
    for (size_t k = 0; k < kProps.size(); ++k)
        if (firstSlot[k] == slot) out.push_back(kProps[k]);
    return out;
}

void TeachSection::Open(std::vector<Prop> props) {
    const bool wasOpen = isOpen();
    queue = std::move(props);
    if (queue.empty()) return;
    openedFrame = world().time().frameCount();
    if (!wasOpen) {
        shade->SetActive(true);
        panel->SetActive(true);
        focus.SetButtons({card});
    }
    ShowFront();
}

void TeachSection::ShowFront() {
    const Prop prop = queue.front();
    for (size_t k = 0; k < kProps.size(); ++k) pictures[k]->SetActive(kProps[k] == prop);
    line->SetText(std::string(LineOf(prop)));
    PlayerPreferences::Instance(world()).MarkTaught(BitOf(prop));
    world().trace().Emit("teach", {{"prop", std::string(kTraceNames[static_cast<size_t>(prop)])}});
}

void TeachSection::Next() {
    if (!isOpen()) return;
    queue.erase(queue.begin());
    if (isOpen()) ShowFront();
    else Close();
}

void TeachSection::Close() {
    queue.clear();
    focus.Clear();
    panel->SetActive(false);
    shade->SetActive(false);
}

void TeachSection::Register(engine::ComponentRegistry& registry) {
    registry.Register<TeachSection>(std::string(kTypeName));
}

}  // namespace game
