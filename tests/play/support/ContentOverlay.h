#pragma once
// A content folder for one scenario: a copy of the game's own content (links out of a content folder
// are refused), with some resources replaced by files of the scenario's own (a purpose-built level
// template, say). Removed with everything in it when it goes.
#include <filesystem>
#include <map>
#include <string>
#include "tests/support/TempDir.h"

namespace play {

class ContentOverlay {
public:
    /// `replacements` maps a resource file ("Prefabs/Levels/Level1.json") to the file that stands in for it.
    ContentOverlay(const std::filesystem::path& content, const std::map<std::string, std::filesystem::path>& replacements);

    const std::filesystem::path& root() const { return folder.path(); }

private:
    testing_support::TempDir folder;
};

}  // namespace play
