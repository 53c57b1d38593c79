#include "tests/play/support/ContentOverlay.h"

#include <stdexcept>

namespace play {

namespace fs = std::filesystem;

ContentOverlay::ContentOverlay(const fs::path& content, const std::map<std::string, fs::path>& replacements) {
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const fs::path target = folder / fs::relative(entry.path(), content);
        if (entry.is_directory()) fs::create_directories(target);
        else fs::copy_file(entry.path(), target);
    }
    for (const auto& [resource, file] : replacements) {
        if (!fs::is_regular_file(file)) throw std::runtime_error("no replacement file " + file.string());
        const fs::path target = folder / resource;
        fs::create_directories(target.parent_path());
        fs::remove(target);
        fs::copy_file(file, target);
    }
}

}  // namespace play
