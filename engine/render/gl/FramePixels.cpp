#include "engine/render/gl/FramePixels.h"

#include <stdexcept>
#include <fmt/format.h>
#include <stb_image_write.h>

namespace engine::gl {

Rgba FramePixels::At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void FramePixels::WritePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    if (width <= 0 || height <= 0 ||
        !stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3))
        throw std::runtime_error(fmt::format("{}: cannot write the screenshot", file.string()));
}

}  // namespace engine::gl
