#include "apps/pourball-web/PageHook.h"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>
#include "apps/pourball/TraceFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnBounds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DrawnBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleFile.h"
#include "game/core/RootManager.h"
#include "game/pieces/SwipeDelta.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"

namespace pourball {
namespace {

const PageHook* page = nullptr;  // the page's one hook, for the exported functions
std::string answer;              // the last answer handed to the page; valid until the next call

const char* Answer(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

std::string PointJson(engine::Vec2 p) { return nlohmann::json{{"x", p.x}, {"y", p.y}}.dump(); }

}  // namespace

PageHook::PageHook(engine::World& w, const engine::WebPlatform& p, bool keepTrace) : world(w), platform(p) {
    if (keepTrace)
        subscription = world.trace().Subscribe([this](const engine::TraceEvent& e) { lines.push_back(TraceLine(e).dump()); });
    // The page shares it (or copies it to the clipboard): web/pre.js.
    shares = world.trace().Subscribe([](const engine::TraceEvent& e) {
        if (e.kind != "puzzle.win") return;
        const std::string line = e.data.value("share", "");
        EM_ASM({ if (Module.pourballShare) Module.pourballShare(UTF8ToString($0)); }, line.c_str());
    });
    page = this;
}

PageHook::~PageHook() {
    if (subscription) world.trace().Unsubscribe(subscription);
    world.trace().Unsubscribe(shares);
    page = nullptr;
}

// The kept lines are JSON already, so they are joined as they are. With 5 lines, a `since` of 3
// gives the last two, and 5 or more gives "[]".
std::string PageHook::Trace(size_t since) const {
    std::string out = "[";
    for (size_t k = since; k < lines.size(); ++k) {
        // More than the opening bracket means an element is already there and a comma is due.
        if (out.size() > 1) out += ',';
        out += lines[k];
    }
    return out + "]";
}

std::string PageHook::CellToPage(int i, int j) const {
    const engine::Camera* camera = engine::Camera::main(world.scene());
    if (!camera) return "null";
    return PointJson(platform.RenderToPage(game::CellScreenPoint(*camera, static_cast<float>(i), static_cast<float>(j))));
}

std::string PageHook::ObjectToPage(const std::string& name) const {
    const engine::GameObject* showing = world.scene().Find(name);
    if (!showing) return "null";
    if (const auto* rect = showing->GetComponent<engine::RectTransform>())
        return PointJson(platform.RenderToPage(rect->canvasRect().center()));
    const engine::Camera* camera = engine::Camera::main(world.scene());
    if (!camera) return "null";
    const auto drawn = engine::DrawnBounds(*showing);
    const engine::Vec3 s = camera->WorldToScreenPoint(drawn ? drawn->center() : showing->transform().position());
    return PointJson(platform.RenderToPage({s.x, s.y}));
}

std::string PageHook::Board() const {
    const game::DrawnBoard b = game::DrawBoard(world);
    auto list = [this](const std::vector<game::DrawnCell>& cells) {
        nlohmann::json out = nlohmann::json::array();
        for (const game::DrawnCell& d : cells) {
            const engine::Vec2 p = platform.RenderToPage(d.point);
            out.push_back({{"cell", {d.cell.i, d.cell.j}}, {"x", p.x}, {"y", p.y}});
        }
        return out;
    };
    return nlohmann::json{{"balls", list(b.balls)}, {"traps", list(b.traps)},   {"walls", list(b.walls)},
                          {"tiles", list(b.tiles)}, {"gates", list(b.gates)},   {"finish", list(b.finish)},
                          {"coins", list(b.coins)}, {"floor", list(b.floor)}}.dump();
}

std::string PageHook::UiRects() const {
    const game::GUIManager* ui = game::RootManager::Of(world).uiManager();
    const auto* canvas = ui ? ui->gameObject().GetComponent<engine::Canvas>() : nullptr;
    nlohmann::json out = nlohmann::json::array();
    if (!canvas) return out.dump();
    for (const game::ui::UiElement& e : game::ui::VisibleElements(*canvas)) {
        // Canvas pixels run up the screen, page pixels down it.
        const engine::Vec2 a = platform.RenderToPage({e.rect.x, e.rect.yMax()});
        const engine::Vec2 b = platform.RenderToPage({e.rect.xMax(), e.rect.y});
        out.push_back({{"name", e.name}, {"x", std::min(a.x, b.x)}, {"y", std::min(a.y, b.y)},
                       {"w", std::abs(b.x - a.x)}, {"h", std::abs(b.y - a.y)}, {"layer", e.layer},
                       {"text", e.text}});
    }
    return out.dump();
}

std::string PageHook::State() const {
    const game::RootManager& root = game::RootManager::Of(world);
    const game::GUIManager* ui = root.uiManager();
    const game::LevelManager* levels = root.levelManager();
    // A manager that is missing shows as "" or 0, so the object has both keys either way.
    return nlohmann::json{{"ui", ui ? game::UIStateName(ui->guiActiveState) : ""},
                          {"level", levels ? levels->currentLevel() : 0}}.dump();
}

std::string PageHook::PuzzleDigest(double seed, const std::string& difficulty) {
    const auto d = game::rules::DifficultyNamed(difficulty);
    if (!d || !(seed >= 0) || seed > 9007199254740991.0) return "null";
    return nlohmann::json(game::PuzzleDigest(static_cast<uint64_t>(seed), *d)).dump();
}

}  // namespace pourball

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* pourball_trace(int since) {
    return pourball::Answer(pourball::page ? pourball::page->Trace(static_cast<size_t>(std::max(since, 0))) : "[]");
}
EMSCRIPTEN_KEEPALIVE const char* pourball_cell_to_page(int i, int j) {
    return pourball::Answer(pourball::page ? pourball::page->CellToPage(i, j) : "null");
}
EMSCRIPTEN_KEEPALIVE const char* pourball_object_to_page(const char* name) {
    return pourball::Answer(pourball::page ? pourball::page->ObjectToPage(name) : "null");
}
EMSCRIPTEN_KEEPALIVE const char* pourball_ui_rects() {
    return pourball::Answer(pourball::page ? pourball::page->UiRects() : "[]");
}
EMSCRIPTEN_KEEPALIVE const char* pourball_board() {
    return pourball::Answer(pourball::page ? pourball::page->Board() : "null");
}
EMSCRIPTEN_KEEPALIVE const char* pourball_puzzle_digest(double seed, const char* difficulty) {
    return pourball::Answer(pourball::PageHook::PuzzleDigest(seed, difficulty));
}
EMSCRIPTEN_KEEPALIVE const char* pourball_state() {
    return pourball::Answer(pourball::page ? pourball::page->State() : "null");
}
}
