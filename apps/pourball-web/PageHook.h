#pragma once
// window.pourball on the page, for browser tests and for people debugging: where a board cell, each
// ball and prop of the board, or an object shows on the page, the UI elements in view, the UI state and level in play, and, on a page opened with ?trace=1, the
// trace since start (kept only then: a player's page records nothing). The page's script (web/pre.js)
// calls the C functions this file exports; one hook serves the one game of the page.
#include <string>
#include <vector>
#include "engine/core/World.h"
#include "engine/platform/web/WebPlatform.h"

namespace pourball {

class PageHook {
public:
    /// `keepTrace`: record every trace event for Trace().
    PageHook(engine::World& world, const engine::WebPlatform& platform, bool keepTrace);
    ~PageHook();
    PageHook(const PageHook&) = delete;
    PageHook& operator=(const PageHook&) = delete;

    /// The trace events from the `since`-th on (0: all since start), as the JSON array of the --trace
    /// lines; "[]" when the trace is not kept.
    std::string Trace(size_t since) const;
    /// The page point (CSS pixels) where the main camera shows cell [i, j] at ball height; "null" without one.
    std::string CellToPage(int i, int j) const;
    /// The page point of the centre of the first active object `name`: a UI object's rectangle, or what a
    /// scene object draws (its position when it draws nothing) as the main camera shows it; "null" when
    /// none is active.
    std::string ObjectToPage(const std::string& name) const;
    /// The UI elements a player sees, as [{"name", "x", "y", "w", "h", "layer", "text"}]: page CSS pixels
    /// from the top-left, how many full-screen dims or panels lie under each, and the text it shows.
    std::string UiRects() const;
    /// The board in play, each kind of cell a list of {"cell": [i, j], "x", "y"} (page points, see
    /// game/core/DrawnBoard.h): "balls", "traps", "walls", "tiles", "gates", "finish", "coins", "floor".
    std::string Board() const;
    /// {"ui": the UI state last published, "level": the level in play}.
    std::string State() const;
    /// The digest of the file of the puzzle of `seed` at `difficulty` ("easy", "medium", "hard"), as a
    /// JSON string; "null" for an unknown difficulty.
    static std::string PuzzleDigest(double seed, const std::string& difficulty);

private:
    engine::World& world;
    const engine::WebPlatform& platform;
    std::vector<std::string> lines;  // the trace, one JSON object each
    int subscription = 0;            // 0: the trace is not kept
    int shares = 0;                  // hands each puzzle win's share line to the page
};

}  // namespace pourball
