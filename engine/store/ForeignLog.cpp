#include "engine/store/ForeignLog.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>
#include <fmt/format.h>
#include "engine/store/FileEpoch.h"

namespace engine {

namespace {

// The log header's layout: magic, format version, page size, checkpoint sequence, two salts, and two
// checksums over the first 24 bytes. The magic's low bit says the byte order of the checksum words. Each
// frame then holds a header (page number, the file's size in pages on a transaction's last frame else 0,
// the two salts, two checksums running on from the previous frame's over its first 8 bytes and the page)
// and the page.
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagic = 0x377f0682;
constexpr uint32_t kVersion = 3007000;
// In the database file's header (page 1).
constexpr size_t kPageSizeAt = 16;
constexpr size_t kUserVersionAt = 60;

using Sums = std::array<uint32_t, 2>;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// The pair of running sums the format defines over 32-bit words taken two at a time, on from `sums`.
Sums Checksum(const unsigned char* bytes, size_t size, bool bigEndian, Sums sums = {0, 0}) {
    auto& [s0, s1] = sums;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t x0 = bigEndian ? BigEndian(bytes + i) : LittleEndian(bytes + i);
        const uint32_t x1 = bigEndian ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return sums;
}

struct FileHeader {
    uint32_t pageSize;
    FileEpoch epoch;
};

// From the database file alone; nothing when the file is no database (it is damaged, and goes aside with
// its log).
std::optional<FileHeader> ReadFileHeader(const std::filesystem::path& file) {
    std::array<char, kUserVersionAt + 4> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head.data(), head.size()) || std::string_view(head.data(), 16) != std::string_view("SQLite format 3\0", 16))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    const uint32_t size = uint32_t{bytes[kPageSizeAt]} << 8 | bytes[kPageSizeAt + 1];
    return FileHeader{size == 1 ? 65536 : size, FileEpoch::FromUserVersion(BigEndian(bytes + kUserVersionAt))};
}

// The epochs on page 1 in the log's first and last committed transactions that wrote it, as SQLite would
// read the log: frames count while their salts are the header's and their checksums add up, and up to the
// last that ends a transaction.
struct LogEpochs {
    std::optional<FileEpoch> first, last;
};

LogEpochs ReadLogEpochs(std::ifstream& in, const std::array<unsigned char, kHeaderBytes>& header, uint32_t pageSize) {
    const bool bigEndian = BigEndian(header.data()) & 1;
    Sums sums{BigEndian(header.data() + 24), BigEndian(header.data() + 28)};
    std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
    LogEpochs found;
    std::optional<FileEpoch> unfinished;
    while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        if (!std::equal(frame.begin() + 8, frame.begin() + 16, header.begin() + 16)) break;
        sums = Checksum(frame.data(), 8, bigEndian, sums);
        sums = Checksum(frame.data() + kFrameHeaderBytes, pageSize, bigEndian, sums);
        if (sums != Sums{BigEndian(frame.data() + 16), BigEndian(frame.data() + 20)}) break;
        if (BigEndian(frame.data()) == 1)
            unfinished = FileEpoch::FromUserVersion(BigEndian(frame.data() + kFrameHeaderBytes + kUserVersionAt));
        if (BigEndian(frame.data() + 4) != 0 && unfinished) {
            if (!found.first) found.first = unfinished;
            found.last = unfinished;
            unfinished.reset();
        }
    }
    return found;
}

// The first `size` bytes of `file`, as many as there are.
std::string Head(const std::filesystem::path& file, size_t size) {
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string Judge(const std::filesystem::path& file) {
    const std::optional<FileHeader> main = ReadFileHeader(file);
    if (!main) return "";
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
    if (Checksum(header.data(), 24, magic & 1) != Sums{BigEndian(header.data() + 24), BigEndian(header.data() + 28)})
        return "its header does not add up";
    if (const uint32_t pageSize = BigEndian(header.data() + 8); pageSize != main->pageSize)
        return fmt::format("its pages are {} bytes, the file's {}", pageSize, main->pageSize);
    // A log starts on a file checkpointed whole, and checkpoints copy its pages into the file in order: so
    // the file's epoch lies between the one the log was started on and the log's last.
    const LogEpochs epochs = ReadLogEpochs(in, header, main->pageSize);
    if (!epochs.first) return "";
    const uint32_t fileEpoch = main->epoch.number, from = epochs.first->base(), to = epochs.last->number;
    if (fileEpoch < from || fileEpoch > to)
        return fmt::format("it was made on another state of the file (its writes are of opening {}, the file is of "
                           "opening {})",
                           from == to ? fmt::to_string(to) : fmt::format("{} to {}", from, to), fileEpoch);
    return "";
}

}  // namespace

// Another run may start an epoch and checkpoint it into the file, or start the log over, while the two
// are read: a verdict counts only when both headers (the file's holds its epoch) were the same after it
// as before. Files that keep changing are in use, so the log is taken as the file's.
std::string ForeignLog(const std::filesystem::path& file) {
    const std::filesystem::path log = file.string() + "-wal";
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string before = Head(file, 100) + Head(log, kHeaderBytes);
        std::string verdict = Judge(file);
        if (Head(file, 100) + Head(log, kHeaderBytes) == before) return verdict;
    }
    return "";
}

}  // namespace engine
