#include "game/ui/PuzzleTitle.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PuzzleSession.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/StarLine.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::PartWith;

void PuzzleTitle::FindParts(engine::Ref<ControlsHint> hint) {
    controlsHint = hint;
    engine::GameObject& title = gameObject();
    PartWith<engine::Image>(title, "Backdrop");
    PartWith<engine::Text>(title, "PuzzleName");
    PartWith<engine::Text>(title, "PuzzleRecord");
}

engine::TweenSystem& PuzzleTitle::Tweens() const { return engine::TweenSystem::In(world()); }

std::string PuzzleTitle::Heading(const std::string& name, bool daily) {
    if (daily) return "Daily puzzle " + name;
    const size_t dash = name.find('-');
    if (dash == std::string::npos) return name;
    const std::string pack = name.substr(0, dash), number = name.substr(dash + 1);
    const bool packed = std::find(PuzzleSelect::kPacks.begin(), PuzzleSelect::kPacks.end(), pack) !=
                        PuzzleSelect::kPacks.end();
    const bool numbered = !number.empty() && number.size() <= 3 &&
                          std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(c) != 0; });
    if (!packed || !numbered) return name;
    std::string heading = pack;
    heading[0] = static_cast<char>(std::toupper(heading[0]));
    return heading + " " + std::to_string(std::stoi(number));
}

bool PuzzleTitle::Show(const PuzzleSession& puzzle, const engine::Store& store, std::function<void()> shown) {
    engine::GameObject& title = gameObject();
    if (title.activeSelf()) return false;
    const int best = PuzzleSession::BestStars(store, puzzle.name());
    auto& name = PartWith<engine::Text>(title, "PuzzleName");
    auto& record = PartWith<engine::Text>(title, "PuzzleRecord");
    name.SetText(Heading(puzzle.name(), puzzle.daily()));
    record.SetText(fmt::format("{}   shortest win: {} swipe{}", ui::StarLine(best), puzzle.shortest(),
                               puzzle.shortest() == 1 ? "" : "s"));
    title.SetActive(true);
    auto& tweens = Tweens();
    tweens.Fade(PartWith<engine::Image>(title, "Backdrop"), 1, kFade);
    tweens.Fade(record, 1, kFade);
    tweens.Fade(name, 1, kFade).OnComplete([done = std::move(shown)] {
        if (done) done();
    });
    return true;
}

void PuzzleTitle::Hide() {
    engine::GameObject& title = gameObject();
    if (!title.activeSelf()) return;
    auto& tweens = Tweens();
    const float fade = kFade / 2;
    tweens.Fade(PartWith<engine::Image>(title, "Backdrop"), 0, fade);
    tweens.Fade(PartWith<engine::Text>(title, "PuzzleRecord"), 0, fade);
    tweens.Fade(PartWith<engine::Text>(title, "PuzzleName"), 0, fade)
        .OnComplete([self = engine::Ref(title), hint = controlsHint] {
            if (engine::GameObject* t = self.Get()) t->SetActive(false);
            if (ControlsHint* h = hint.Get()) h->gameObject().SetActive(false);
        });
}

}  // namespace game
