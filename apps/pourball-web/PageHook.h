#pragma once
// window.pourball on the page, for browser tests and for people debugging: the trace since start, where
// a board cell or a UI object shows on the page, and the UI state and level in play. The page's script
// (web/pre.js) calls the C functions this file exports; one hook serves the one game of the page.
#include <string>
#include <vector>
#include "engine/core/World.h"
#include "engine/platform/web/WebPlatform.h"

namespace pourball {

class PageHook {
public:
    PageHook(engine::World& world, const engine::WebPlatform& platform);
    ~PageHook();
    PageHook(const PageHook&) = delete;
    PageHook& operator=(const PageHook&) = delete;

    /// Every trace event since start, as the JSON array of the --trace lines.
    std::string Trace() const;
    /// The page point (CSS pixels) where the main camera shows cell [i, j] at ball height; "null" without one.
    std::string CellToPage(int i, int j) const;
    /// The page point of the centre of the active UI object `name`; "null" when none shows.
    std::string ObjectToPage(const std::string& name) const;
    /// {"ui": the UI state last published, "level": the level in play}.
    std::string State() const;

private:
    engine::World& world;
    const engine::WebPlatform& platform;
    std::vector<std::string> lines;  // the trace, one JSON object each
    std::string uiState;
    int subscription;
};

}  // namespace pourball
