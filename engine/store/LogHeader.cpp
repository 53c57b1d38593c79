#include "engine/store/LogHeader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <fmt/format.h>

namespace engine {

namespace {

// The header's layout: magic, format version, page size, checkpoint sequence, two salts, and two
// checksums over the first 24 bytes. The magic's low bit says the byte order of the checksum words.
constexpr size_t kHeaderBytes = 32;
constexpr uint32_t kMagic = 0x377f0682;
constexpr uint32_t kVersion = 3007000;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// The pair of running sums the format defines over 32-bit words taken two at a time.
std::array<uint32_t, 2> Checksum(const unsigned char* bytes, size_t size, bool bigEndian) {
    uint32_t s0 = 0, s1 = 0;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t x0 = bigEndian ? BigEndian(bytes + i) : LittleEndian(bytes + i);
        const uint32_t x1 = bigEndian ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return {s0, s1};
}

// The page size in the database file's own header; 0 when the file is no database (it is damaged, and
// goes aside with its log).
uint32_t FilePageSize(const std::filesystem::path& file) {
    std::array<char, 18> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head.data(), head.size()) || std::string_view(head.data(), 16) != std::string_view("SQLite format 3\0", 16))
        return 0;
    const uint32_t size = uint32_t{static_cast<unsigned char>(head[16])} << 8 | static_cast<unsigned char>(head[17]);
    return size == 1 ? 65536 : size;
}

}  // namespace

std::string ForeignLog(const std::filesystem::path& file) {
    const uint32_t filePages = FilePageSize(file);
    if (filePages == 0) return "";
    const std::filesystem::path log = file.string() + "-wal";
    std::error_code ec;
    const auto size = std::filesystem::file_size(log, ec);
    if (ec || size == 0) return "";
    std::array<unsigned char, kHeaderBytes> header{};
    std::ifstream in(log, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return "it is shorter than its header";
    const uint32_t magic = BigEndian(header.data());
    if ((magic & ~1u) != kMagic) return "it is not a write-ahead log";
    if (BigEndian(header.data() + 4) != kVersion) return "it is of another format version";
    if (Checksum(header.data(), 24, magic & 1) != std::array{BigEndian(header.data() + 24), BigEndian(header.data() + 28)})
        return "its header does not add up";
    if (const uint32_t pageSize = BigEndian(header.data() + 8); pageSize != filePages)
        return fmt::format("its pages are {} bytes, the file's {}", pageSize, filePages);
    return "";
}

}  // namespace engine
