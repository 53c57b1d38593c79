#pragma once
// The game scene headless on a temporary data folder, with helpers to reach the UI's parts by path from
// the canvas and to read what they show.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameHost.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/RootManager.h"
#include "game/ui/GUIManager.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace game::test {

/// Progress written to the store before a run starts, and the device the run reports.
struct Stored {
    int level = 1;
    int coins = 0;
    engine::Screen::Device device{};
    std::optional<PuzzleRequest> puzzle{};  ///< the run plays this puzzle instead of the ladder
};

class GameUiFixture : public ::testing::Test {
protected:
    /// Starts a run with this progress stored, loads the game scene and runs its first frame.
    void Start(Stored stored = {}) {
        host.reset();
        {
            GameHost seed(Config());
            seed.store().SetInt(PlayerPreferences::LEVEL, stored.level);
            seed.store().SetInt(PlayerPreferences::COIN, stored.coins);
        }
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        sounds = backend.get();
        GameConfig config = Config();
        config.audio = std::move(backend);
        config.puzzle = stored.puzzle;
        host = std::make_unique<GameHost>(std::move(config));
        host->world().log().SetEcho(false);
        traced.clear();
        host->world().trace().Subscribe([this](const engine::TraceEvent& e) { traced.push_back(e); });
        host->world().AddSystem(std::make_unique<engine::Screen>(stored.device));
        host->LoadScene();
        host->Frame();
    }

    GameConfig Config() const {
        GameConfig config;
        config.dataDir = dir.path();
        config.contentDir = testing_support::SourceContentDir();
        return config;
    }

    /// A fresh run, through to the end of the first main menu's intro.
    void StartInMainMenu(Stored stored = {}) {
        Start(stored);
        RunSeconds(0.6);
        ASSERT_EQ(ui().guiActiveState, UIState::MainMenu);
    }
    /// From the main menu through to the end of the display's intro.
    void EnterPlay() {
        ui().SetUIState(UIState::InGame, true, 0, 1);
        RunSeconds(0.9);
        ASSERT_EQ(ui().guiActiveState, UIState::InGame);
    }
    /// A fresh run, through to the end of the display's intro.
    void StartInPlay(Stored stored = {}) {
        StartInMainMenu(stored);
        EnterPlay();
    }
    void PressKey(engine::Key key) {
        host->world().GetSystem<engine::Input>()->Post(
            engine::InputEvent::KeyPress(engine::InputEvent::Type::KeyDown, key));
        host->Frame();
    }

    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) host->Frame();
    }

    GUIManager& ui() const { return *RootManager::Of(host->world()).uiManager(); }
    RootManager& Managers() const { return RootManager::Of(host->world()); }

    /// A UI object by its path of names from the canvas ("SafeArea/LevelsSection/LevelBox1").
    engine::GameObject& At(std::string_view path) const {
        engine::Transform* t = ui().transform().Find(path);
        if (!t) throw std::runtime_error("no UI object at " + std::string(path));
        return t->gameObject();
    }
    float Alpha(std::string_view path) const {
        engine::GameObject& g = At(path);
        if (auto* image = g.GetComponent<engine::Image>()) return image->color().a;
        return g.GetComponent<engine::Text>()->color().a;
    }
    std::string TextOf(std::string_view path) const { return At(path).GetComponent<engine::Text>()->text(); }
    float ScaleOf(std::string_view path) const { return At(path).transform().localScale().x; }
    bool Active(std::string_view path) const { return At(path).activeSelf(); }

    /// Names of the sounds played so far, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& play : sounds->plays) names.push_back(play.clip);
        return names;
    }
    /// The states published so far, in order.
    std::vector<std::string> PublishedStates() const {
        std::vector<std::string> states;
        for (const auto& e : traced)
            if (e.kind == "ui.state") states.push_back(e.data.at("state").get<std::string>());
        return states;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& e : traced)
            if (e.kind == "log" && e.data.value("level", "") == "error") lines.push_back(e.data.dump());
        return lines;
    }

    testing_support::TempDir dir;
    std::unique_ptr<GameHost> host;
    engine::RecordingAudioBackend* sounds = nullptr;
    std::vector<engine::TraceEvent> traced;
};

}  // namespace game::test
