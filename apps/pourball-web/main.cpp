// pourball in the browser. The page (web/pre.js) turns its query into the desktop's flags (?seed=N as
// --seed N, ?level=N as --level N, ?script=URL as --script FILE) and ?trace=1 into the page's own --page-trace, loads the
// progress folder from IndexedDB and the content into the in-memory file system, then starts this. The
// game runs on the browser's animation frames until the page goes: at real time, or on the simulated
// clock (1/60 s a frame) when a script plays.
#include <emscripten/emscripten.h>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include "apps/pourball-web/PageHook.h"
#include "apps/pourball/CommandLine.h"
#include "apps/pourball/InputScript.h"
#include "apps/pourball/PuzzleOption.h"
#include "apps/pourball/ScriptPlayer.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/store/StoreError.h"
#include "game/core/GameHost.h"

namespace {

constexpr const char* kContentDir = "/content";
// Where progress goes when even an in-memory database cannot be made in the mounted folder.
constexpr const char* kMemoryFolder = "/memory";
// window.pourball.trace() keeps the run's events only on a page opened for tests or debugging.
constexpr const char* kPageTraceFlag = "--page-trace";

/// Everything the page's game needs, for as long as the page lives.
struct PageGame {
    engine::Log audioLog;  // the sound device's one line about being missing goes here
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<engine::BrowserStorage> storage;
    std::unique_ptr<pourball::PageHook> hook;
};

// The page's loading panel (web/index.html) says why the game did not start.
EM_JS(void, TellPageNotStarted, (const char* reason), {
    if (Module.pourballNotStarted) Module.pourballNotStarted(UTF8ToString(reason));
});

int Fail(const std::string& message, int code) {
    std::cerr << "pourball: " << message << '\n';
    engine::BrowserStorage::ShowNote(message);
    TellPageNotStarted(message.c_str());
    return code;
}

game::GameConfig Config(const pourball::Options& o, engine::Log& audioLog, const char* dataDir) {
    game::GameConfig config;
    config.seed = o.seed;
    config.dataDir = dataDir;
    config.level = o.level;
    config.contentDir = kContentDir;
    config.audio = std::make_unique<engine::OpenALAudioBackend>(audioLog);
    config.puzzle = pourball::PuzzleRequestOf(o);
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool keepTrace = std::erase(args, kPageTraceFlag) > 0;
    const pourball::ParseResult parsed = pourball::ParseCommandLine(args);
    if (!parsed.error.empty()) return Fail(parsed.error, 2);
    const pourball::Options& o = parsed.options;
    std::unique_ptr<pourball::InputScript> script;
    if (o.scriptFile) {
        try {
            script = std::make_unique<pourball::InputScript>(pourball::InputScript::Read(*o.scriptFile));
        } catch (const pourball::ScriptError& e) {
            return Fail(e.what(), 2);
        }
    }
    // Made once and never destroyed: the browser calls into it until the page goes.
    auto* page = new PageGame;
    try {
        page->platform = engine::WebPlatform::Open();
        std::string problem = engine::BrowserStorage::Problem();
        try {
            page->host = std::make_unique<game::GameHost>(Config(o, page->audioLog, engine::BrowserStorage::kFolder));
        } catch (const engine::StoreError& e) {
            problem = e.what();
            page->host = std::make_unique<game::GameHost>(Config(o, page->audioLog, kMemoryFolder));
        }
        engine::World& world = page->host->world();
        // A page cannot close itself, and its full screen is the browser's.
        auto& features = engine::DeviceFeatures::Of(world);
        features.canQuit = false;
        features.canSwitchFullScreen = false;
        page->hook = std::make_unique<pourball::PageHook>(world, *page->platform, keepTrace);
        if (problem.empty()) {
            page->storage = std::make_unique<engine::BrowserStorage>(world.trace());
        } else {
            world.log().Warning("store", "progress is kept in memory only, for this visit: " + problem);
            engine::BrowserStorage::ShowNote("Progress is not saved in this browser");
        }
        page->platform->Attach(world);
        if (script)
            world.GetSystem<engine::Input>()->AddSource(std::make_unique<pourball::ScriptPlayer>(world, std::move(*script)));
        page->host->LoadScene();
        page->platform->Run(world, o.scriptFile.has_value());
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
    return 0;
}
