#pragma once
// Random opponent names from the text resource "Util/EnemyNames", one name per line, with random
// letter-case styling. One instance for the run, made on first use of Instance(); making it reads the
// names once.
#include <memory>
#include <string>
#include <vector>
#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"

namespace game {

class NameGenerator {
public:
    /// The single instance, made on first use from the installed store. Throws std::logic_error if no
    /// store was installed, and engine::AssetError if the names are missing.
    static NameGenerator& Instance();
    /// The store the instance reads its names from; the app installs the one it opens at start-up.
    static void InstallStore(engine::ResourceStore& store);
    /// Ends the run: forgets the instance and the store.
    static void EndRun();

    /// `count` names drawn from different lines, each styled and with its spaces removed. Throws
    /// std::out_of_range if `count` is negative or more than the number of different names.
    std::vector<std::string> GetRandomEnemyNames(int count, engine::Random& random) const;

    /// Every line of the resource, empty ones included.
    const std::vector<std::string>& allNames() const { return names; }

private:
    explicit NameGenerator(engine::ResourceStore& store);
    static std::string FormatEnemyName(std::string name, engine::Random& random);

    static inline std::unique_ptr<NameGenerator> instance;
    static inline engine::ResourceStore* installedStore = nullptr;

    std::vector<std::string> names;
};

}  // namespace game
