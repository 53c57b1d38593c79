#include "game/ui/HeadsUpDisplay.h"

#include <stdexcept>
#include <string>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiParts.h"

namespace game {

using ui::Part;
using ui::PartWith;

namespace {

constexpr float kLabelFade = 0.55f;

const char* OrdinalSuffix(int n) {
    switch (n) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

}  // namespace

// The puzzle display and the restart button are handed in, while the other parts are searched for
// under the section itself.
void HeadsUpDisplay::FindParts(engine::GameObject& puzzle, engine::GameObject& resetButton) {
    engine::GameObject& section = gameObject();
    puzzleDisplay = puzzle;
    reset = resetButton;
    bar = ui::WithIn<engine::Slider>(section);
    raceText = PartWith<engine::Text>(section, "RaceTypeLevelText");
    boxText = ui::WithIn<engine::Text>(Part(section, "CurrentLevelBox"));
}

engine::Slider* HeadsUpDisplay::progressBar() const { return bar.Get(); }

engine::TweenSystem& HeadsUpDisplay::Tweens() const { return engine::TweenSystem::In(world()); }

void HeadsUpDisplay::UnknownKind() const {
    throw std::out_of_range(fmt::format("GameType is out of range: {}", static_cast<int>(GameType)));
}

bool HeadsUpDisplay::Show(int level, std::function<void()> shown) {
    engine::GameObject& section = gameObject();
    if (section.activeSelf() && !hiding) return false;
    if (hiding) StopOutro();
    hiding = false;
    section.SetActive(true);
    auto& tweens = Tweens();
    auto publish = [done = std::move(shown)] {
        if (done) done();
    };
    switch (GameType) {
        case game::GameType::None: {
            engine::GameObject& puzzle = *puzzleDisplay.Get();
            engine::GameObject& button = *reset.Get();
            button.SetActive(true);
            tweens.Scale(button.transform(), 0.55f, 0.75f);
            tweens.Fade(PartWith<engine::Image>(puzzle, "Image"), 1, kLabelFade);
            tweens.Fade(PartWith<engine::Text>(puzzle, "LevelText"), 1, kLabelFade).OnComplete(publish);
            return false;
        }
        case game::GameType::Race:
            tweens.Fade(*raceText.Get(), 1, kLabelFade).OnComplete(publish);
            return false;
        case game::GameType::Normal: {
            auto images = section.GetComponentsInChildren<engine::Image>(true);
            engine::Slider& progress = *bar.Get();
            progress.SetValue(progress.minValue());
            boxText->SetText(std::to_string(level));
            tweens.Fade(*boxText.Get(), 1, kLabelFade).OnComplete(publish);
            for (engine::Image* image : images) tweens.Fade(*image, 1, GUIManager::UiNotSpecificAnimDuration);
            return true;
        }
    }
    UnknownKind();
}

// A Show during the outro takes over from it: the outro's tweens stop before they deactivate anything.
void HeadsUpDisplay::StopOutro() {
    auto& tweens = Tweens();
    auto stop = [&tweens](const auto& target) {
        for (engine::Tween* t : tweens.Of(target)) t->Kill();
    };
    engine::GameObject& puzzle = *puzzleDisplay.Get();
    stop(reset->transform());
    stop(PartWith<engine::Image>(puzzle, "Image"));
    stop(PartWith<engine::Text>(puzzle, "LevelText"));
    stop(*raceText.Get());
    stop(*boxText.Get());
    for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>(true)) stop(*image);
}

void HeadsUpDisplay::Hide() {
    hiding = true;
    engine::GameObject& section = gameObject();
    auto& tweens = Tweens();
    switch (GameType) {
        case game::GameType::None: {
            engine::GameObject& puzzle = *puzzleDisplay.Get();
            engine::GameObject& button = *reset.Get();
            ui::DeactivateAfter(tweens.Scale(button.transform(), 0.0f, 0.75f), button);
            tweens.Fade(PartWith<engine::Image>(puzzle, "Image"), 0, kLabelFade);
            ui::DeactivateAfter(tweens.Fade(PartWith<engine::Text>(puzzle, "LevelText"), 0, kLabelFade), section);
            return;
        }
        // The other two kinds fade out what their intros faded in.
        case game::GameType::Race:
            ui::DeactivateAfter(tweens.Fade(*raceText.Get(), 0, kLabelFade), section);
            return;
        case game::GameType::Normal: {
            for (engine::Image* image : section.GetComponentsInChildren<engine::Image>(true))
                tweens.Fade(*image, 0, GUIManager::UiNotSpecificAnimDuration);
            ui::DeactivateAfter(tweens.Fade(*boxText.Get(), 0, kLabelFade), section);
            return;
        }
    }
    UnknownKind();
}

void HeadsUpDisplay::UpdateRacingPos(int playerPos) {
    if (!gameObject().activeSelf() || GameType != game::GameType::Race) return;
    const std::string text = "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" +
                             OrdinalSuffix(playerPos);
    engine::Text& label = *raceText.Get();
    // An unchanged position returns here, so a caller may report it every frame without restarting
    // the pop.
    if (label.text() == text) return;
    auto& tweens = Tweens();
    // A pop still running is finished first, so that the label is back at its resting scale; the
    // next tween starts at 1.5 and returns to the scale it finds.
    for (engine::Tween* t : tweens.Of(label.transform())) t->Complete();
    tweens.Scale(label.transform(), 1.5f, 0.35f).From();
    label.SetText(text);
}

}  // namespace game
