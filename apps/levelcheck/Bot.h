#pragma once
// A player made of the solver: it plays levels through the real input path, taking the solver's moves
// and, with some probability, a random move instead, presses the result panels' buttons, and now and then
// gives up a level with the restart button. It keeps its own count of what it has seen.
#include <cstdint>
#include <string>
#include "apps/levelcheck/BoardDriver.h"

namespace levelcheck {

struct BotOptions {
    int levels = 1;           ///< attempts to play, each ending in a win, a loss or a restart
    double mistakes = 0;      ///< probability of a random move instead of the solver's
    double restarts = 0.05;   ///< probability that an attempt is given up after its first move
    uint64_t seed = 1;
};

struct BotSummary {
    int won = 0, lost = 0, restarted = 0;
    int coins = 0;        ///< coins the sessions collected, all of them to be paid into the store
    int outOfStep = 0;    ///< moves after which the game and the model disagreed
    int logErrors = 0;    ///< error lines in the engine log
    bool stalled = false; ///< the game stopped answering (no menu, panel or button came)
    std::string Line() const;
};

BotSummary RunBot(BoardDriver& driver, const BotOptions& options);

}  // namespace levelcheck
