#pragma once
// A content folder of its own for one test, removed afterwards. The store's root is folder()/"content", so
// a test can also put a file just outside it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace engine::test {

class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pourball-assets-XXXXXX").string();
        base = mkdtemp(pattern.data());
        std::filesystem::create_directories(root());
    }
    ~TempContent() {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    std::filesystem::path folder() const { return base; }
    std::filesystem::path root() const { return base / "content"; }
    /// Writes `text` to `relative` under the root, creating folders.
    void Write(const std::string& relative, std::string_view text) const { WriteAt(root() / relative, text); }
    static void WriteAt(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// How messages name a file under the root.
    std::string FileName(const std::string& relative) const { return (root() / relative).generic_string(); }

private:
    std::filesystem::path base;
};

}  // namespace engine::test
