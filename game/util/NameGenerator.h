#pragma once
// Random opponent names from the text resource "Util/EnemyNames", one name per line, with random
// letter-case styling. One instance per run, kept by the run's game context and made on first use of
// Instance(); making it reads the names once.
#include <string>
#include <vector>
#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class NameGenerator {
public:
    /// The instance of the run that `world` belongs to, made on first use from the run's resources.
    /// Throws std::logic_error if the run has none, and engine::AssetError if the names are missing.
    static NameGenerator& Instance(engine::World& world);

    /// Reads the names; throws engine::AssetError if they are missing. Use Instance, which makes one per run.
    explicit NameGenerator(engine::ResourceStore& store);

    /// `count` names drawn from different lines, each styled and with its spaces removed. Throws
    /// std::out_of_range if `count` is negative or more than the number of different names.
    std::vector<std::string> GetRandomEnemyNames(int count, engine::Random& random) const;

    /// Every line of the resource, empty ones included.
    const std::vector<std::string>& allNames() const { return names; }

private:
    static std::string FormatEnemyName(std::string name, engine::Random& random);

    std::vector<std::string> names;
};

}  // namespace game
