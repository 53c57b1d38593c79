/*
 * Loads the enemy names once, at construction, and hands out random picks from them. A request
 * takes two passes: distinct raw names are drawn first, then each gets a random letter case and
 * loses its spaces. Both passes use the caller's random stream, so their order affects which names
 * a given stream yields.
 */
#include "game/util/NameGenerator.h"
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>
#include <fmt/format.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/TextAsset.h"
#include "game/core/GameContext.h"

namespace game {
namespace {

constexpr const char* kNamesPath = "Util/EnemyNames";

// The cast matters because toupper and tolower are undefined for negative char values other than
// EOF.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

NameGenerator& NameGenerator::Instance(engine::World& world) { return GameContext::Of(world).names(); }

NameGenerator::NameGenerator(engine::ResourceStore& store) {
    std::shared_ptr<const engine::TextAsset> text = store.Load<engine::TextAsset>(kNamesPath);
    if (!text)
        throw engine::AssetError(fmt::format("{}: no file found", store.FileName<engine::TextAsset>(kNamesPath)));
    // Every "\n" ends a name, so empty lines (and a final newline) give empty names; nothing is trimmed.
    size_t from = 0;
    for (size_t at; (at = text->text.find('\n', from)) != std::string::npos; from = at + 1)
        names.push_back(text->text.substr(from, at - from));
    names.push_back(text->text.substr(from));
}

std::vector<std::string> NameGenerator::GetRandomEnemyNames(int count, engine::Random& random) const {
    // Repeated entries count once: a list of A, A and B allows a count of 2 at most.
    size_t distinct = std::unordered_set<std::string>(names.begin(), names.end()).size();
    // Drawing more distinct names than there are would never end.
    if (count < 0 || static_cast<size_t>(count) > distinct)
        throw std::out_of_range(fmt::format(
            "GetRandomEnemyNames: count is {}, but there are {} different names", count, distinct));
    std::unordered_set<std::string> used;
    std::vector<std::string> result(static_cast<size_t>(count));
    for (std::string& slot : result) {
        const std::string* name;
        // Draws again until an unused name turns up; the check above guarantees that one is left.
        do {
            name = &names[static_cast<size_t>(random.Range(0, static_cast<int>(names.size())))];
        } while (used.count(*name) != 0);
        used.insert(*name);
        slot = *name;
    }
    for (std::string& slot : result) {
        slot = FormatEnemyName(slot, random);
        // Spaces go last because they count as positions in the alternating case: "al bo" becomes
        // "Al bO" and then "AlbO".
        std::erase(slot, ' ');
    }
    return result;
}

std::string NameGenerator::FormatEnemyName(std::string name, engine::Random& random) {
    // Of ten equally likely values, 0 alternates the case, 1 gives capitals, 2 to 5 leave the name
    // as it is, and 6 to 9 give small letters.
    int r = random.Range(0, 10);
    if (r == 0) {
        for (size_t i = 0; i < name.size(); ++i) name[i] = i % 2 == 0 ? Upper(name[i]) : Lower(name[i]);
    } else if (r == 1) {
        std::transform(name.begin(), name.end(), name.begin(), Upper);
    } else if (r >= 6) {
        std::transform(name.begin(), name.end(), name.begin(), Lower);
    }
    return name;
}

}  // namespace game
