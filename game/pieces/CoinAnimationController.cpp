/*
 * Starts the coin's "CoinAnimation" through the shared random-phase helper.
 */
#include "game/pieces/CoinAnimationController.h"

#include "game/pieces/RandomPhase.h"

namespace game {

void CoinAnimationController::Start() { PlayAtRandomPhase(*this, "CoinAnimation"); }

}  // namespace game
