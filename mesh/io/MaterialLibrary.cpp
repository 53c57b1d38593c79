#include "mesh/io/MaterialLibrary.h"
#include <filesystem>
#include "mesh/io/FileBytes.h"
#include "mesh/io/FileError.h"
#include "mesh/io/TextCursor.h"

namespace meshx {
std::vector<MaterialLook> ReadMaterialLibrary(const std::string& path) {
    std::vector<MaterialLook> looks;
    std::string text;
    try {
        text = ReadFileBytes(path);
        RequireText(text, path);
    } catch (const FileError&) {
        return looks;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    TextCursor in(text, path, '#');
    auto number = [&](float otherwise) {
        const std::optional<float> value = ParseFloat(in.Token());
        return value ? *value : otherwise;
    };
    while (in.NextLine()) {
        const std::string_view keyword = in.Token();
        if (keyword == "newmtl") {
            looks.emplace_back().name = std::string(in.Rest());
        } else if (looks.empty()) {
            continue;
        } else if (keyword == "Kd") {
            Vec4& c = looks.back().baseColor;
            c.x = number(c.x), c.y = number(c.y), c.z = number(c.z);
        } else if (keyword == "d") {
            looks.back().baseColor.w = number(1);
        } else if (keyword == "Tr") {
            looks.back().baseColor.w = 1 - number(0);
        } else if (keyword == "map_Kd") {
            // Options come before the file name, which is the last token.
            std::string_view file;
            for (std::string_view token = in.Token(); !token.empty(); token = in.Token()) file = token;
            const std::filesystem::path image = folder / std::string(file);
            std::error_code ec;
            if (!file.empty() && IsInsideFolder(folder.string(), image.string()) &&
                std::filesystem::is_regular_file(image, ec))
                looks.back().imageFile = image.string();
        }
    }
    return looks;
}

std::vector<MaterialLook> ReadMaterialLibraryOf(const std::string& objPath, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(objPath).parent_path();
    const std::filesystem::path library = folder / name;
    if (!IsInsideFolder(folder.string(), library.string())) return {};
    return ReadMaterialLibrary(library.string());
}

}  // namespace meshx
