/*
 * Looks up single pixels of an in-memory picture and packs the whole of it into PNG bytes without
 * touching a file.
 */
#include "engine/render/gl/FramePixels.h"

#include <stdexcept>
#include <fmt/format.h>
#include <stb_image_write.h>

namespace engine::gl {

Rgba FramePixels::At(int x, int y) const {
    // Widened before multiplying, so a large picture cannot overflow int. At width 4, pixel (1, 2)
    // starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

std::vector<char> FramePixels::EncodePng() const {
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // Alpha is dropped.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    // Encoded in memory, so whoever writes the file sees its write errors (a full disk) rather than stb.
    std::vector<char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<char>*>(context);
        const auto* bytes = static_cast<const char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // Sizes are tested first, so stb never sees an empty picture; rows are packed, width * 3 bytes
    // apart.
    if (width <= 0 || height <= 0 || !stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3))
        throw std::runtime_error(fmt::format("cannot encode a {} x {} picture as PNG", width, height));
    return png;
}

}  // namespace engine::gl
