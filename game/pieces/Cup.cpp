/*
 * Starts the glass's "BeerCupAnim" through the shared random-phase helper.
 */
#include "game/pieces/Cup.h"

#include "game/pieces/RandomPhase.h"

namespace game {

void Cup::Start() { PlayAtRandomPhase(*this, "BeerCupAnim"); }

}  // namespace game
