#include "game/ui/PuzzleResult.h"

#include <fmt/format.h>
#include "engine/assets/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceLoader.h"
#include "game/ui/UiParts.h"

namespace game::ui {

namespace {
constexpr const char* kSection = "PuzzleResult";
}  // namespace

void ShowPuzzleResult(engine::GameObject& successPanel, const PuzzleWin& win) {
    engine::GameObject* section = nullptr;
    for (engine::Transform* child : successPanel.transform().GetChildren())
        if (child->gameObject().name() == kSection) section = &child->gameObject();
    if (!section) {
        engine::World& w = successPanel.world();
        section = &engine::Instantiate(w, *ResourceLoader::LoadPrefab(w, std::string("Prefabs/UI/") + kSection),
                                       &successPanel.transform());
    }
    section->SetActive(true);
    PartWith<engine::Text>(*section, "PuzzleScoreText")
        .SetText(fmt::format("{} star{}: {} moves, best {}", win.stars, win.stars == 1 ? "" : "s", win.swipes,
                             win.shortest));
    PartWith<engine::Text>(*section, "PuzzleRecordText")
        .SetText(win.streak > 0 ? fmt::format("{} day{} in a row", win.streak, win.streak == 1 ? "" : "s")
                                : fmt::format("best so far: {} star{}", win.bestStars, win.bestStars == 1 ? "" : "s"));
}

}  // namespace game::ui
