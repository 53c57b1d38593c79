#include "game/core/BoardRestore.h"

#include <cmath>
#include <stdexcept>
#include <vector>
#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "game/pieces/CharCollecter.h"

namespace game {

namespace {

using rules::Board;
using rules::Cell;

Cell CellOf(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().position();
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
}

bool Gone(const engine::GameObject& o, const Board& model) {
    const Cell c = CellOf(o);
    if (!rules::OnBoard(c)) return false;
    if (o.name().find("PathBlock") != std::string::npos) return !Board::At(model.walls, c);
    if (o.CompareTag("Coin")) return !Board::At(model.coins, c);
    if (o.CompareTag("BlockTrigger"))
        for (const rules::Tile& t : model.tiles)
            if (t.cell == c) return t.used;
    return false;
}

// Every object under `root`, parents before their children; a removed one is not walked into.
void Walk(engine::GameObject& root, const Board& model, std::vector<engine::GameObject*>& gone,
          std::vector<engine::GameObject*>& volumes) {
    for (engine::Transform* child : root.transform().GetChildren()) {
        engine::GameObject& o = child->gameObject();
        if (Gone(o, model)) {
            gone.push_back(&o);
            continue;
        }
        if (o.CompareTag("liqtrig")) volumes.push_back(&o);
        Walk(o, model, gone, volumes);
    }
}

}  // namespace

void RestoreProps(engine::GameObject& board, const Board& model, const engine::Template& ball, bool secondLook) {
    std::vector<engine::GameObject*> gone, volumes;
    Walk(board, model, gone, volumes);
    for (engine::GameObject* o : gone) {
        // Out of the physics before the next step, not only at the end of the frame.
        o->SetActive(false);
        o->scene().Destroy(*o);
    }
    for (const rules::Glass& glass : model.glasses) {
        if (!glass.filled) continue;
        engine::GameObject* volume = nullptr;
        for (engine::GameObject* v : volumes)
            if (v->transform().parent() && v->transform().parent()->gameObject().name() == glass.name) volume = v;
        if (!volume) throw std::runtime_error("RestoreProps: the board has no glass \"" + glass.name + "\"");
        const engine::Vec3 at = volume->transform().parent()->position();
        engine::GameObject& held =
            engine::Instantiate(board.world(), ball, at, engine::Quat::Identity(), &board.transform());
        CharCollecter::SettleInGlass(held, *volume, secondLook);
    }
}

}  // namespace game
