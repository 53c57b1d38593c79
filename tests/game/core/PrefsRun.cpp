// One run of the game as far as the progress store is concerned: opens the store in a data folder and
// makes the progress instance, which counts the launch. Prints what the run saw, for the tests.
//   prefs_run --data-dir DIR [--skin N]
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "engine/core/World.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPreferences.h"

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> skin;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data-dir") == 0) dataDir = argv[i + 1];
        else if (std::strcmp(argv[i], "--skin") == 0) skin = std::atoi(argv[i + 1]);
    }
    engine::Log log;
    const auto file = engine::ResolveDataDir(dataDir, std::getenv) / engine::kProgressFileName;
    auto db = engine::Database::Open(file, log);
    engine::Store store(*db);
    engine::World world;
    game::GameContext::Of(world).UseStore(store);
    auto& prefs = game::PlayerPreferences::Instance(world);
    if (skin) prefs.UpdateActiveSkin(*skin);
    fmt::print("launch {} skin {}\n", prefs.launchCount(), prefs.selectedSkinIndex());
    return 0;
}
