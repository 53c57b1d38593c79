// paint_icon SIZE FILE: writes the game's icon as a SIZE x SIZE PNG with alpha, for the install.
#include <charconv>
#include <cstring>
#include <iostream>
#include <stb_image_write.h>
#include "apps/pourball/AppIcon.h"

int main(int argc, char** argv) {
    int size = 0;
    const char* end = argc > 1 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 3 || std::from_chars(argv[1], end, size).ptr != end || size < 1) {
        std::cerr << "usage: paint_icon SIZE FILE\n";
        return 2;
    }
    const pourball::IconPixels icon = pourball::PaintAppIcon(size);
    if (!stbi_write_png(argv[2], icon.size, icon.size, 4, icon.rgba.data(), icon.size * 4)) {
        std::cerr << "paint_icon: " << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
