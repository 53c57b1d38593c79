// The heads-up display of play, in three kinds (the puzzle display with its restart button, a level box
// with a progress bar, a race position), and the praise word that pops up when a glass is filled.
#include <string>
#include <utility>
#include "engine/sched/Scheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

/// How the praise word leaves.
void FadeAndShrink(engine::TweenSystem& tweens, engine::Text& word) {
    tweens.Fade(word, 0, 0.5f);
    tweens.Scale(word.transform(), 0.0f, 0.5f);
}

}  // namespace

void GUIManager::InitLevelProgressSection() {
    engine::GameObject& section = *_levelProgressSectionUi.Get();
    if (section.activeSelf()) return;
    section.SetActive(true);
    auto& tweens = Tweens();
    auto publish = WhileAlive([this] { Publish(UIState::InGame); });
    switch (GameType) {
        case game::GameType::None: {
            engine::GameObject& puzzle = Part(gameObject(), "PuzzleIngame");
            engine::GameObject& reset = resetButton->gameObject();
            reset.SetActive(true);
            tweens.Scale(reset.transform(), 0.55f, 0.75f);
            tweens.Fade(PartWith<engine::Image>(puzzle, "Image"), 1, kLabelFade);
            tweens.Fade(PartWith<engine::Text>(puzzle, "LevelText"), 1, kLabelFade).OnComplete(publish);
            return;
        }
        case game::GameType::Race:
            tweens.Fade(PartWith<engine::Text>(section, "RaceTypeLevelText"), 1, kLabelFade).OnComplete(publish);
            return;
        case game::GameType::Normal: {
            auto images = section.GetComponentsInChildren<engine::Image>(true);
            auto& boxText = ui::WithIn<engine::Text>(Part(section, "CurrentLevelBox"));
            engine::Slider& bar = *_levelProgressBar.Get();
            bar.SetValue(bar.minValue());
            boxText.SetText(std::to_string(_currentLevel));
            _isTransition = true;
            tweens.Fade(boxText, 1, kLabelFade).OnComplete(publish);
            for (engine::Image* image : images) tweens.Fade(*image, 1, UiNotSpecificAnimDuration);
            return;
        }
    }
    OutOfRange("GameType", static_cast<int>(GameType));
}

void GUIManager::KillLevelProgressSection() {
    engine::GameObject& section = *_levelProgressSectionUi.Get();
    auto& tweens = Tweens();
    auto deactivate = [s = engine::Ref(section)] {
        if (engine::GameObject* g = s.Get()) g->SetActive(false);
    };
    switch (GameType) {
        case game::GameType::None: {
            engine::GameObject& puzzle = Part(gameObject(), "PuzzleIngame");
            engine::GameObject& reset = resetButton->gameObject();
            tweens.Scale(reset.transform(), 0.0f, 0.75f).OnComplete([r = engine::Ref(reset)] {
                if (engine::GameObject* g = r.Get()) g->SetActive(false);
            });
            tweens.Fade(PartWith<engine::Image>(puzzle, "Image"), 0, kLabelFade);
            tweens.Fade(PartWith<engine::Text>(puzzle, "LevelText"), 0, kLabelFade).OnComplete(deactivate);
            return;
        }
        // The other two kinds fade out what their intros faded in.
        case game::GameType::Race:
            tweens.Fade(PartWith<engine::Text>(section, "RaceTypeLevelText"), 0, kLabelFade).OnComplete(deactivate);
            return;
        case game::GameType::Normal: {
            for (engine::Image* image : section.GetComponentsInChildren<engine::Image>(true))
                tweens.Fade(*image, 0, UiNotSpecificAnimDuration);
            auto& boxText = ui::WithIn<engine::Text>(Part(section, "CurrentLevelBox"));
            tweens.Fade(boxText, 0, kLabelFade).OnComplete(deactivate);
            return;
        }
    }
    OutOfRange("GameType", static_cast<int>(GameType));
}

void GUIManager::UpdateRacingPos(int playerPos) {
    engine::GameObject& section = *_levelProgressSectionUi.Get();
    if (!section.activeSelf() || GameType != game::GameType::Race) return;
    const std::string text = "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" +
                             OrdinalSuffix(playerPos);
    auto& label = PartWith<engine::Text>(section, "RaceTypeLevelText");
    if (label.text() == text) return;
    auto& tweens = Tweens();
    for (engine::Tween* t : tweens.Of(label.transform())) t->Complete();
    tweens.Scale(label.transform(), 1.5f, 0.35f).From();
    label.SetText(text);
}

void GUIManager::PopText(std::optional<std::string> popText, bool repeatAnim, const std::string&) {
    engine::Text& text = *popupText.Get();
    text.SetColor({0, 1, 0, 1});
    text.SetText(popText ? *popText : Pick(SuccessTexts));
    auto& tweens = Tweens();
    auto popIn = [&] {
        auto& scale = tweens.Scale(text.transform(), 1.0f, 0.5f).From(engine::Vec3{1.5f, 1.5f, 1.5f});
        scale.SetEase(engine::Ease::InOutCubic);
        auto& fade = tweens.Fade(text, 1, 0.5f).From(0.0f);
        fade.SetEase(engine::Ease::InOutCubic);
        return std::pair<engine::Tween*, engine::Tween*>{&scale, &fade};
    };
    if (repeatAnim) {
        for (engine::Tween* t : tweens.WithId("popTextSeq")) t->Kill();
        auto [scale, fade] = popIn();
        engine::Sequence& seq = tweens.NewSequence();
        seq.Append(*scale).Join(*fade).Append(tweens.Fade(text, 1, 1));
        seq.SetId("popTextSeq").OnComplete(WhileAlive([this, label = popupText] {
            if (engine::Text* t = label.Get()) FadeAndShrink(Tweens(), *t);
        }));
        return;
    }
    if (!_popTextOnGoing) {
        popIn();
        _popTextOnGoing = true;
    }
    engine::Scheduler::Of(world()).Invoke(gameObject(), "KillPopText", _popTextDuration, WhileAlive([this] { KillPopText(); }));
}

void GUIManager::KillPopText() {
    FadeAndShrink(Tweens(), *popupText.Get());
    _popTextOnGoing = false;
}

}  // namespace game
