#pragma once
// Scripted runs of the real game on the one-swipe boards that end in a win or a loss and then press the
// result panel's button, so the outcome is counted in the store whenever the panel shows.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <fmt/format.h>
#include "game/rules/Board.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"

namespace play {

/// Where the "ButtonNormal" of the panel that follows a win or a loss is tapped, found by playing level 1.
inline engine::Vec2 ResultButton(bool win) {
    PlayHarness game({.replace = OneSwipeBoards()});
    if (!game.WaitForUI(game::UIState::MainMenu)) throw std::runtime_error("no main menu");
    const LevelMoves& moves = MovesFor(1);
    if (win) for (const Move& m : moves.win) game.Swipe(m.cell, m.dir);
    else game.Swipe(moves.lose.cell, moves.lose.dir);
    if (!game.WaitForUI(win ? game::UIState::SuccessLevel : game::UIState::FailLevel, 15))
        throw std::runtime_error("no result panel");
    game.RunSeconds(1.5);  // the panel's buttons grow in
    return game.ButtonPoint("ButtonNormal");
}

/// Swipes that win or lose `level`, then taps on `button` every half second until `runSeconds`.
inline std::string ResultScript(int level, bool win, engine::Vec2 button, double runSeconds) {
    const LevelMoves& moves = MovesFor(level);
    const std::vector<Move> swipes = win ? moves.win : std::vector<Move>{moves.lose};
    std::string text;
    double t = 1.5;
    for (const Move& m : swipes) {
        text += fmt::format(R"({{"t": {}, "event": "swipe", "cell": [{}, {}], "direction": "{}"}})" "\n", t,
                            m.cell.i, m.cell.j, game::rules::DirectionName(m.dir));
        t += 0.6;
    }
    // From well after the last swipe's release, so no tap cuts into a swipe.
    for (double tap = t + 1; tap < runSeconds - 0.5; tap += 0.5)
        text += fmt::format(R"({{"t": {}, "event": "pointer_down", "x": {}, "y": {}}})" "\n"
                            R"({{"t": {}, "event": "pointer_up", "x": {}, "y": {}}})" "\n",
                            tap, button.x, button.y, tap + 0.05, button.x, button.y);
    return text;
}

/// A content overlay in `folder` in which every level plays the one-swipe board whose moves are known.
inline std::filesystem::path OneSwipeContent(const std::filesystem::path& folder) {
    for (const auto& [path, file] : OneSwipeBoards()) {
        std::filesystem::create_directories((folder / path).parent_path());
        std::filesystem::copy_file(file, folder / path, std::filesystem::copy_options::overwrite_existing);
    }
    return folder;
}

}  // namespace play
