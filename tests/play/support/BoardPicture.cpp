#include "tests/play/support/BoardPicture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <utility>
#include <fmt/format.h>
#include "tests/support/ColourVision.h"

namespace play {

namespace {

using testing_support::SeenApart;
using testing_support::Vision;

struct Sampled {
    std::string kind;
    game::rules::Cell cell;
    engine::Rgba colour;
};

std::vector<Sampled> SampleAll(const engine::gl::FramePixels& picture, const std::string& kind,
                               const std::vector<game::DrawnCell>& cells) {
    std::vector<Sampled> out;
    for (const game::DrawnCell& c : cells) out.push_back({kind, c.cell, Sample(picture, c.point)});
    return out;
}

// The nearest of `others` to `s` as seen with `vision`.
std::pair<double, const Sampled*> Nearest(Vision vision, const Sampled& s, const std::vector<Sampled>& others) {
    std::pair<double, const Sampled*> best{std::numeric_limits<double>::infinity(), nullptr};
    for (const Sampled& o : others)
        if (const double d = SeenApart(vision, s.colour, o.colour); d < best.first) best = {d, &o};
    return best;
}

std::string Hex(engine::Rgba c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// The colour of the bare floor: the median of its cells, so that a cell some prop hides does not count.
Sampled FloorOf(std::vector<Sampled> cells) {
    if (cells.empty()) return {"floor", {}, {0, 0, 0, 1}};
    auto median = [&](float engine::Rgba::*channel) {
        std::vector<float> v;
        for (const Sampled& s : cells) v.push_back(s.colour.*channel);
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {"floor", {-1, -1}, {median(&engine::Rgba::r), median(&engine::Rgba::g), median(&engine::Rgba::b), 1}};
}

}  // namespace

engine::Rgba Sample(const engine::gl::FramePixels& picture, engine::Vec2 point) {
    const int cx = static_cast<int>(std::lround(point.x));
    const int cy = picture.height - 1 - static_cast<int>(std::lround(point.y));
    std::array<std::vector<float>, 3> channels;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = std::clamp(cx + dx, 0, picture.width - 1), y = std::clamp(cy + dy, 0, picture.height - 1);
            const engine::Rgba p = picture.At(x, y);
            channels[0].push_back(p.r);
            channels[1].push_back(p.g);
            channels[2].push_back(p.b);
        }
    auto median = [](std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + 4, v.end());
        return v[4];
    };
    return {median(channels[0]), median(channels[1]), median(channels[2]), 1};
}

std::vector<std::string> KindsTooClose(const engine::gl::FramePixels& picture, const game::DrawnBoard& board) {
    const std::vector<Sampled> balls = SampleAll(picture, "ball", board.balls);
    const std::vector<Sampled> floor = {FloorOf(SampleAll(picture, "floor", board.floor))};
    std::vector<Sampled> judged = balls;
    for (const auto& [kind, cells] : {std::pair{"trap", &board.traps}, {"wall", &board.walls}, {"tile", &board.tiles},
                                      {"gate", &board.gates}, {"finish line", &board.finish}, {"coin", &board.coins}})
        for (Sampled& s : SampleAll(picture, kind, *cells)) judged.push_back(std::move(s));

    std::vector<std::string> faults;
    for (Vision vision : testing_support::kVisions)
        for (const Sampled& s : judged) {
            const bool isBall = s.kind == "ball";
            for (const std::vector<Sampled>* against : {&floor, isBall ? nullptr : &balls}) {
                if (!against) continue;
                const auto [d, near] = Nearest(vision, s, *against);
                if (!near) continue;
                if (d < kApart)
                    faults.push_back(fmt::format("{} at [{}, {}] ({}) is {:.1f} from the {}{} ({}) with {}", s.kind,
                                                 s.cell.i, s.cell.j, Hex(s.colour), d, near->kind,
                                                 near->kind == "floor" ? "" : fmt::format(" at [{}, {}]", near->cell.i, near->cell.j),
                                                 Hex(near->colour), testing_support::VisionName(vision)));
            }
        }
    return faults;
}

std::filesystem::path SavePicture(const engine::gl::FramePixels& picture, const std::string& folder,
                                  const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(POURBALL_BINARY_DIR) / "pictures" / folder;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (name + ".png");
    const std::vector<char> png = picture.EncodePng();
    std::ofstream(file, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    return file;
}

}  // namespace play
