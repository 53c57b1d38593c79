// pourball: the game. A window run plays at real time until the window is closed; headless runs (and
// window runs where no window can be opened) advance simulated clocks by 1/60 s per frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include "apps/BuildVersion.h"
#include "apps/levelcheck/Bot.h"
#include "apps/pourball/PuzzleOption.h"
#include "apps/pourball/AppIcon.h"
#include "apps/pourball/CommandLine.h"
#include "apps/pourball/ContentDir.h"
#include "apps/pourball/InputScript.h"
#include "apps/pourball/OutputFile.h"
#include "apps/pourball/RunSummary.h"
#include "apps/pourball/ScriptPlayer.h"
#include "apps/pourball/TraceFile.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/store/DataDir.h"
#include "game/core/GameHost.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerPreferences.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 10;
// A script longer than the default run plays to its end and a little beyond, so its last gesture lands.
constexpr double kAfterScriptSeconds = 3;
constexpr int kWindowIconSize = 64;

int64_t FramesToRun(const pourball::Options& o, const pourball::InputScript* script) {
    if (o.frames) return *o.frames;
    double seconds = kDefaultHeadlessSeconds;
    if (o.seconds) seconds = *o.seconds;
    else if (script) seconds = std::max(seconds, script->end() + kAfterScriptSeconds);
    return static_cast<int64_t>(std::ceil(seconds / game::GameHost::kFrameSeconds - 1e-6));
}

// What the command line says of the run's game: its seed, store and content folders.
game::GameConfig RunConfig(const pourball::Options& o, const std::filesystem::path& dataDir,
                           const std::filesystem::path& contentDir) {
    game::GameConfig config;
    config.seed = o.seed;
    config.dataDir = dataDir;
    config.contentDir = contentDir;
    config.level = o.level;
    if (o.contentDir) config.contentOverlays.push_back(*o.contentDir);
    config.puzzle = pourball::PuzzleRequestOf(o);
    return config;
}

// The bot's run: its own driver over a headless game, one summary line at the end.
int RunBot(const pourball::Options& o, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
    try {
        levelcheck::BoardDriver driver(RunConfig(o, dataDir, contentDir));
        driver.host().world().log().SetEcho(true);
        driver.host().world().log().SetEchoLevel(engine::LogLevel::Warning);
        const levelcheck::BotSummary summary =
            levelcheck::RunBot(driver, {.levels = *o.botLevels, .mistakes = o.botMistakes, .seed = o.seed});
        std::cout << summary.Line() << std::endl;
        return summary.stalled ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pourball::ParseResult parsed = pourball::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "pourball: " << parsed.error << '\n' << pourball::Usage();
        return 2;
    }
    const pourball::Options& o = parsed.options;
    if (o.help) {
        std::cout << pourball::Usage();
        return 0;
    }
    if (o.version) {
        std::cout << "pourball " << apps::BuildVersionLine() << '\n';
        return 0;
    }
    std::unique_ptr<pourball::InputScript> script;
    if (o.scriptFile) {
        try {
            script = std::make_unique<pourball::InputScript>(pourball::InputScript::Read(*o.scriptFile));
        } catch (const pourball::ScriptError& e) {
            std::cerr << "pourball: " << e.what() << '\n';
            return 2;
        }
    }
    const auto env = [](const char* name) { return std::getenv(name); };
    std::filesystem::path dataDir;
    try {
        dataDir = engine::ResolveDataDir(o.dataDir, env);
    } catch (const std::exception& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 1;
    }
    // The files the run writes are made now, so a bad path is refused like any other bad argument; none
    // may land in the data folder, where making it would empty the store.
    std::unique_ptr<pourball::TraceFile> trace;
    std::unique_ptr<pourball::OutputFile> screenshot;
    try {
        if (o.traceFile) pourball::RefuseInsideFolder(*o.traceFile, dataDir, "--trace");
        if (o.screenshotFile) pourball::RefuseInsideFolder(*o.screenshotFile, dataDir, "--screenshot");
        if (o.traceFile) trace = std::make_unique<pourball::TraceFile>(*o.traceFile);
        if (o.screenshotFile) screenshot = std::make_unique<pourball::OutputFile>(*o.screenshotFile);
    } catch (const pourball::OutputError& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 2;
    }
    std::filesystem::path contentDir;
    try {
        contentDir = pourball::FindContentDir(pourball::RunningBinary(argv[0]), env);
    } catch (const std::exception& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 1;
    }
    if (std::error_code ec; o.contentDir && !std::filesystem::is_directory(*o.contentDir, ec)) {
        std::cerr << "pourball: " << o.contentDir->string() << ": no such folder (--content)\n";
        return 2;
    }
    if (o.botLevels) return RunBot(o, dataDir, contentDir);
    std::unique_ptr<engine::DesktopPlatform> window;
    if (!o.headless) {
        try {
            engine::WindowOptions options;
            const pourball::IconPixels icon = pourball::PaintAppIcon(kWindowIconSize);
            options.iconSize = icon.size;
            options.iconRgba = icon.rgba;
            window = engine::DesktopPlatform::Open(options);
        } catch (const engine::PlatformError& e) {
            std::cerr << "pourball: " << e.what() << "; running headless\n";
        }
    }

    try {
        // The sound device is opened before the world exists; its one line about a missing device goes here.
        engine::Log audioLog;
        // Declared before the host: the renderer goes with the world, while its context is still there.
        std::unique_ptr<engine::OffscreenContext> offscreen;
        game::GameConfig config = RunConfig(o, dataDir, contentDir);
        if (window) config.audio = std::make_unique<engine::OpenALAudioBackend>(audioLog);
        if (trace) config.traceSink = trace->Listener();
        game::GameHost host(std::move(config));
        const pourball::RunSummary summary(host.world().trace());
        if (o.fullScreen) host.world().GetSystem<game::GameSettings>()->SetFullScreen(*o.fullScreen);
        engine::gl::GlRenderer* renderer = nullptr;
        if (window) {
            renderer = &window->Attach(host.world());
            // A puzzle won: its share line goes to the clipboard.
            engine::World& world = host.world();
            world.trace().Subscribe([&window, &world](const engine::TraceEvent& e) {
                if (e.kind == "puzzle.win" && !window->CopyToClipboard(e.data.value("share", "")))
                    world.log().Warning("puzzle", "the share line could not be copied to the clipboard");
            });
        } else if (screenshot) {
            offscreen = engine::OffscreenContext::Create();
            renderer = &host.world().AddSystem(std::make_unique<engine::gl::GlRenderer>(offscreen->info()));
            renderer->drawing = false;  // only the last frame is wanted
        }
        const int64_t count = FramesToRun(o, script.get());
        // A window plays until it is closed, unless a limit or a script says how long it plays.
        std::optional<double> windowSeconds = o.seconds;
        if (!o.frames && !o.seconds && script) windowSeconds = script->end() + kAfterScriptSeconds;
        if (script)
            host.world().GetSystem<engine::Input>()->AddSource(
                std::make_unique<pourball::ScriptPlayer>(host.world(), std::move(*script)));
        host.LoadScene();
        if (window) {
            int64_t frame = 0;
            window->Run(host.world(), [&] {
                if (trace && !trace->fault().empty()) return false;
                if (o.frames) return frame++ < *o.frames;
                return !windowSeconds || host.world().time().time() < *windowSeconds;
            });
        } else {
            // A trace that can no longer be written ends the run: it is what the run was for.
            for (int64_t frame = 0; frame < count && !host.world().quitRequested() && (!trace || trace->fault().empty());
                 ++frame) {
                if (renderer && frame + 1 == count) renderer->drawing = true;
                host.Frame();
            }
        }
        if (trace && !trace->fault().empty()) throw pourball::OutputError(trace->fault());
        if (screenshot && renderer) {
            if (renderer->lastFrame().width == 0) renderer->Draw(host.world());  // a run of no frames
            screenshot->Write(renderer->ReadFrame().EncodePng());
        }
        std::cout << summary.Text(host.world().time().frameCount(), host.world().time().time(),
                                  host.store().GetInt(game::PlayerPreferences::LEVEL, 1), host.database().path(), contentDir)
                  << '\n';
        // Progress that did not reach the file fails the run, though the game played on.
        if (const std::string& fault = host.database().writeFault(); !fault.empty()) {
            std::cerr << "pourball: progress was not saved: " << fault << '\n';
            return 1;
        }
    } catch (const pourball::PuzzleError& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "pourball: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
