#include "game/ui/PuzzleSelect.h"

#include <fmt/format.h>
#include <stdexcept>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameContext.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleFile.h"
#include "game/core/PuzzleSession.h"
#include "game/core/ResourceLoader.h"
#include "game/rules/Generator.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelKeys.h"
#include "game/ui/PauseSection.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/StarLine.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::CanvasOf;
using ui::Part;
using ui::PartWith;
using ui::StarLine;

namespace {

constexpr std::array<const char*, 3> kPackButtons{"Easy", "Medium", "Hard"};
constexpr const char* kCellTemplate = "Prefabs/UI/PuzzleCell";
const engine::Rgba kShownTab{0.227f, 0.482f, 0.835f, 1};   // the buttons' blue
const engine::Rgba kOtherTab{0.490f, 0.541f, 0.651f, 1};   // Back's grey

}  // namespace

std::string PuzzleSelect::PuzzleName(size_t pack, int number) {
    return fmt::format("{}-{:02}", kPacks.at(pack), number);
}

bool PuzzleSelect::IsOpen(const engine::Store& store, size_t pack, int number) {
    return number == 1 || (number > 1 && PuzzleSession::BestStars(store, PuzzleName(pack, number - 1)) > 0);
}

int PuzzleSelect::LiveStreak(const engine::Store& store, int today) {
    const int last = store.GetInt(PuzzleSession::kLastDayKey, 0);
    if (last == 0 || DayNumber(today) - DayNumber(last) > 1) return 0;
    return store.GetInt(PuzzleSession::kStreakKey, 0);
}

std::string PuzzleSelect::Today() const {
    const engine::WallClockTime now = world().time().UtcNow();
    return fmt::format("{:04}-{:02}-{:02}", now.year, now.month, now.day);
}

void PuzzleSelect::Awake() {
    engine::GameObject& root = gameObject();
    panel = Part(root, "Panel");
    engine::GameObject& p = *panel.Get();
    dailyButton = PartWith<engine::Button>(p, "Daily");
    dailyLabel = PartWith<engine::Text>(dailyButton->gameObject(), "Label");
    dailyStreak = PartWith<engine::Text>(dailyButton->gameObject(), "Streak");
    backButton = PartWith<engine::Button>(p, "Back");
    for (size_t k = 0; k < kPacks.size(); ++k) {
        packButtons[k] = PartWith<engine::Button>(p, kPackButtons[k]);
        packStars[k] = PartWith<engine::Text>(packButtons[k]->gameObject(), "Stars");
    }
    engine::GameObject& grid = Part(p, "Grid");
    const auto cell = ResourceLoader::LoadPrefab(world(), kCellTemplate);
    for (int k = 0; k < kMostPerPack; ++k) {
        engine::GameObject& made = engine::Instantiate(world(), *cell, &grid.transform());
        const int column = k % columns, row = k / columns;
        const int rows = (kMostPerPack + columns - 1) / columns;
        ui::With<engine::RectTransform>(made).SetAnchoredPosition(
            {(static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * cellPitch.x,
             (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * cellPitch.y});
        made.SetName(fmt::format("Puzzle{}", k + 1));
        cells.push_back({ui::With<engine::Button>(made), ui::With<engine::Image>(made),
                         PartWith<engine::Text>(made, "Number"), PartWith<engine::Text>(made, "Stars")});
    }
    lockedSprite = ui::SpriteAt(world(), "Canvas/levelNext");
    openSprite = ui::SpriteAt(world(), "Canvas/levelCurrent");
    wonSprite = ui::SpriteAt(world(), "Canvas/puzzleWon");
    engine::GameObject& canvas = CanvasOf(root);
    cornerButton = PartWith<engine::Button>(canvas, "PuzzlesButton");
    pause = PartWith<PauseSection>(canvas, PauseSection::kTypeName);
    settings = PartWith<SettingsSection>(canvas, SettingsSection::kTypeName);
}

void PuzzleSelect::Start() {
    LoadManagers();
    cornerButton->onClick.AddListener([this] {
        // From a puzzle's board the button leaves the puzzle, for the select.
        if (!PuzzleSession::Of(world())) return Open();
        uiManager->CoverAndRebuild(WhileAlive([this] {
            levelManager->LeavePuzzle();
            Open();
        }));
    });
    backButton->onClick.AddListener([this] { Close(); });
    dailyButton->onClick.AddListener([this] { ChooseDaily(); });
    for (size_t k = 0; k < kPacks.size(); ++k) packButtons[k]->onClick.AddListener([this, k] { ShowPack(k); });
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k].button->onClick.AddListener([this, k] { ChoosePuzzle(shownPack, static_cast<int>(k) + 1); });
}

void PuzzleSelect::Update() {
    const int64_t frame = world().time().frameCount();
    const PauseSection* overlay = pause.Get();
    const SettingsSection* panelAbove = settings.Get();
    const bool covered = ui::PanelHoldsKeys(frame, overlay, panelAbove);
    cornerButton->gameObject().SetActive(uiManager->guiActiveState == UIState::MainMenu && !open && !covered &&
                                         !uiManager->isTransition);
    if (!open) return;
    // A board built while the select is open (the ladder's, after a puzzle) is held too.
    balls.Hold(gameObject().scene());
    if (lastChange == frame || covered) return;
    const auto* input = world().GetSystem<engine::Input>();
    if (!input) return;
    if (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::PadB)) return Close();
    focus.HandleKeys(*input);
}

void PuzzleSelect::Open() {
    if (open) return;
    open = true;
    lastChange = world().time().frameCount();
    panel->SetActive(true);
    balls.Hold(gameObject().scene());
    Refresh();
    world().trace().Emit("puzzle_select", {{"open", true}});
}

void PuzzleSelect::Close() {
    if (!open) return;
    open = false;
    lastChange = world().time().frameCount();
    focus.Clear();
    panel->SetActive(false);
    balls.Release();
    world().trace().Emit("puzzle_select", {{"open", false}});
}

void PuzzleSelect::ShowPack(size_t pack) {
    shownPack = pack < kPacks.size() ? pack : 0;
    if (open) Refresh();
}

int PuzzleSelect::PuzzlesIn(size_t pack) {
    int& count = packSizes[pack];
    if (count < 0) {
        count = 0;
        auto& resources = engine::Resources::Of(world());
        while (count < kMostPerPack &&
               resources.Load<PuzzleSource>(fmt::format("Puzzles/{}/{:02}", kPacks[pack], count + 1)))
            ++count;
    }
    return count;
}

engine::Store& PuzzleSelect::Store() const { return GameContext::Of(world()).store(); }

void PuzzleSelect::Refresh() {
    const engine::Store& store = Store();
    const std::string today = Today();
    const int day = static_cast<int>(*rules::DailySeed(today));  // YYYYMMDD
    const int todayStars = PuzzleSession::BestStars(store, today);
    const int streak = LiveStreak(store, day);
    dailyLabel->SetText(fmt::format("Daily puzzle {}", today));
    const std::string days = streak == 0 ? "no streak yet" : fmt::format("{} day{} in a row", streak, streak == 1 ? "" : "s");
    dailyStreak->SetText(todayStars > 0 ? StarLine(todayStars) + "  " + days : days);

    for (size_t k = 0; k < kPacks.size(); ++k) {
        int won = 0;
        const int n = PuzzlesIn(k);
        for (int number = 1; number <= n; ++number) won += PuzzleSession::BestStars(store, PuzzleName(k, number));
        packStars[k]->SetText(fmt::format("\u2605 {}/{}", won, n * ui::kMostStars));
        auto& image = ui::With<engine::Image>(packButtons[k]->gameObject());
        image.SetColor(k == shownPack ? kShownTab : kOtherTab);
    }

    // The focus starts on the newest open puzzle of the pack: the one to play next.
    std::vector<engine::Ref<engine::Button>> order{dailyButton, packButtons[0], packButtons[1], packButtons[2]};
    const int n = PuzzlesIn(shownPack);
    size_t next = order.size();
    for (int k = 0; k < kMostPerPack; ++k) {
        Cell& c = cells[static_cast<size_t>(k)];
        const int number = k + 1;
        c.button->gameObject().SetActive(number <= n);
        if (number > n) continue;
        const bool opened = IsOpen(store, shownPack, number);
        const int stars = PuzzleSession::BestStars(store, PuzzleName(shownPack, number));
        c.button->interactable = opened;
        c.image->sprite = stars > 0 ? wonSprite : opened ? openSprite : lockedSprite;
        c.number->SetText(std::to_string(number));
        engine::Rgba shade = c.number->color();
        shade.a = opened ? 1.0f : 0.45f;
        c.number->SetColor(shade);
        c.stars->SetText(stars > 0 ? StarLine(stars) : "");
        if (opened) {
            next = order.size();
            order.push_back(c.button);
        }
    }
    order.push_back(backButton);
    focus.SetButtons(std::move(order), ui::ButtonFocus::Arrows::OnScreen);
    focus.Move(static_cast<int>(next));
}

void PuzzleSelect::ChoosePuzzle(size_t pack, int number) {
    if (pack >= kPacks.size() || number < 1 || number > PuzzlesIn(pack) || !IsOpen(Store(), pack, number)) return;
    const std::string path = fmt::format("Puzzles/{}/{:02}", kPacks[pack], number);
    auto& resources = engine::Resources::Of(world());
    const auto source = resources.Load<PuzzleSource>(path);
    if (!source) throw std::runtime_error(fmt::format("PuzzleSelect: no puzzle at \"{}\"", path));
    PuzzleRequest request;
    request.name = PuzzleName(pack, number);
    request.fileName = resources.FileName<PuzzleSource>(path);
    request.text = source->text;
    request.chosen = true;
    Play(request);
}

void PuzzleSelect::ChooseDaily() {
    const std::string date = Today();
    PuzzleRequest request;
    request.name = date;
    request.fileName = "the puzzle of " + date;
    request.daily = true;
    request.chosen = true;
    // Made on the device, as every device makes it.
    request.text = PuzzleText(rules::Generate(*rules::DailySeed(date), rules::kDailyDifficulty));
    Play(request);
}

void PuzzleSelect::Play(const PuzzleRequest& request) {
    uiManager->CoverAndRebuild(WhileAlive([this, request] {
        GameContext::Of(world()).PlayPuzzle(request);
        Close();
        levelManager->ResetCurrentlevel();
    }));
}

void PuzzleSelect::Register(engine::ComponentRegistry& registry) {
    registry.Register<PuzzleSelect>(std::string(kTypeName))
        .Field("columns", &PuzzleSelect::columns)
        .Field("cellPitch", &PuzzleSelect::cellPitch);
}

}  // namespace game
