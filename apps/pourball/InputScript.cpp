#include "apps/pourball/InputScript.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "apps/pourball/RunLimits.h"
#include "engine/core/FileRead.h"

namespace pourball {

namespace {

using Json = nlohmann::json;
using Type = engine::InputEvent::Type;

constexpr std::pair<std::string_view, engine::Key> kKeys[] = {
    {"A", engine::Key::A}, {"B", engine::Key::B}, {"C", engine::Key::C}, {"D", engine::Key::D},
    {"E", engine::Key::E}, {"F", engine::Key::F}, {"G", engine::Key::G}, {"H", engine::Key::H},
    {"I", engine::Key::I}, {"J", engine::Key::J}, {"K", engine::Key::K}, {"L", engine::Key::L},
    {"M", engine::Key::M}, {"N", engine::Key::N}, {"O", engine::Key::O}, {"P", engine::Key::P},
    {"Q", engine::Key::Q}, {"R", engine::Key::R}, {"S", engine::Key::S}, {"T", engine::Key::T},
    {"U", engine::Key::U}, {"V", engine::Key::V}, {"W", engine::Key::W}, {"X", engine::Key::X},
    {"Y", engine::Key::Y}, {"Z", engine::Key::Z}, {"0", engine::Key::Digit0}, {"1", engine::Key::Digit1},
    {"2", engine::Key::Digit2}, {"3", engine::Key::Digit3}, {"4", engine::Key::Digit4},
    {"5", engine::Key::Digit5}, {"6", engine::Key::Digit6}, {"7", engine::Key::Digit7},
    {"8", engine::Key::Digit8}, {"9", engine::Key::Digit9}, {"Space", engine::Key::Space},
    {"Return", engine::Key::Return}, {"Escape", engine::Key::Escape}, {"Backspace", engine::Key::Backspace},
    {"Tab", engine::Key::Tab}, {"Left", engine::Key::Left}, {"Right", engine::Key::Right},
    {"Up", engine::Key::Up}, {"Down", engine::Key::Down}, {"Shift", engine::Key::Shift}, {"F11", engine::Key::F11}};

constexpr std::pair<std::string_view, game::Direction> kDirections[] = {
    {"Up", game::Direction::Up}, {"Down", game::Direction::Down},
    {"Left", game::Direction::Left}, {"Right", game::Direction::Right}};

constexpr std::pair<std::string_view, Type> kRawEvents[] = {
    {"pointer_down", Type::PointerDown}, {"pointer_move", Type::PointerMove}, {"pointer_up", Type::PointerUp},
    {"touch_began", Type::TouchDown}, {"touch_moved", Type::TouchMove}, {"touch_ended", Type::TouchUp}};

// Linear search with an exact, case-sensitive match, so "h" is not the key "H". The result points
// into the table itself, and null means the name is unknown.
template <class T, size_t N>
const T* Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    for (const auto& [key, value] : table)
        if (key == name) return &value;
    return nullptr;
}

/// Reads the fields of one line; every fault names the line.
class LineReader {
public:
    // Keeps a reference to the object, so the parsed line must outlive the reader.
    LineReader(const Json& object, std::string where) : json(object), place(std::move(where)) {}

    // Being noreturn lets callers use an iterator or pointer straight after the check that calls
    // this.
    [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(fmt::format("{}: {}", place, what)); }

    /// Fails on any field outside `known`.
    void OnlyFields(std::initializer_list<std::string_view> known) const {
        for (const auto& item : json.items())
            if (std::find(known.begin(), known.end(), item.key()) == known.end())
                Fail(fmt::format("unknown field \"{}\" for this event", item.key()));
    }
    /// A number from `low` to `high`; a missing field is a fault.
    double Number(const char* key, double low, double high) const {
        // Since absence is refused here, the fallback passed below is never used; `low` merely
        // fills the argument.
        if (!json.contains(key)) Fail(fmt::format("\"{}\" is missing", key));
        return NumberOr(key, low, low, high);
    }
    // The fallback is returned as it is, without a range check.
    double NumberOr(const char* key, double fallback, double low, double high) const {
        auto it = json.find(key);
        if (it == json.end()) return fallback;
        // Finiteness is tested apart from the range because a NaN would pass both comparisons
        // below, each being false for it.
        if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(fmt::format("\"{}\" must be a number", key));
        const double value = it->get<double>();
        if (value < low || value > high) Fail(fmt::format("\"{}\" must be from {:.0f} to {:.0f}", key, low, high));
        return value;
    }
    /// A whole number from `low` to `high`; `what` names it in a fault.
    int Whole(const Json& value, const std::string& what, int low, int high) const {
        // The test is on the JSON type, not the value: 2 is accepted, while 2.0 is stored as a
        // floating-point number and refused.
        if (!value.is_number_integer()) Fail(fmt::format("{} must be a whole number", what));
        // Compared before narrowing: a value past the int range must not wrap into it.
        const double wide = value.get<double>();
        if (wide < low || wide > high) Fail(fmt::format("{} must be from {} to {}", what, low, high));
        return value.get<int>();
    }
    int WholeOr(const char* key, int fallback, int low, int high) const {
        auto it = json.find(key);
        if (it == json.end()) return fallback;
        return Whole(*it, fmt::format("\"{}\"", key), low, high);
    }
    std::string Text(const char* key) const {
        auto it = json.find(key);
        if (it == json.end()) Fail(fmt::format("\"{}\" is missing", key));
        if (!it->is_string()) Fail(fmt::format("\"{}\" must be a text", key));
        return it->get<std::string>();
    }
    // The reference points into the line's JSON and is valid only as long as that is.
    const Json& Field(const char* key) const {
        auto it = json.find(key);
        if (it == json.end()) Fail(fmt::format("\"{}\" is missing", key));
        return *it;
    }

private:
    const Json& json;
    std::string place;
};

engine::Vec2 Point(const LineReader& r) {
    return {static_cast<float>(r.Number("x", -kMaxScreenPixels, kMaxScreenPixels)),
            static_cast<float>(r.Number("y", -kMaxScreenPixels, kMaxScreenPixels))};
}

// Reads the shared fields first, then branches on the event name. Each branch calls OnlyFields
// before reading its own fields, so a misspelt optional one such as "durations" is reported
// instead of silently leaving the default. Parse fills in `line` afterwards.
ScriptStep ReadStep(const LineReader& r) {
    ScriptStep step;
    step.at = r.Number("t", 0, kMaxRunSeconds);
    const std::string event = r.Text("event");
    if (const Type* raw = Lookup(kRawEvents, event)) {
        const bool touch = *raw == Type::TouchDown || *raw == Type::TouchMove || *raw == Type::TouchUp;
        if (touch) {
            r.OnlyFields({"t", "event", "finger", "x", "y"});
            // Without "finger" the touch belongs to finger 0.
            step.action = engine::InputEvent::Touch(*raw, r.WholeOr("finger", 0, 0, kMaxFinger), Point(r));
        } else {
            r.OnlyFields({"t", "event", "x", "y"});
            step.action = engine::InputEvent::Pointer(*raw, Point(r));
        }
    } else if (event == "key_down") {
        r.OnlyFields({"t", "event", "key"});
        const std::string name = r.Text("key");
        const engine::Key* key = Lookup(kKeys, name);
        if (!key) r.Fail(fmt::format("unknown key \"{}\"", name));
        // Only the press is stored. ScriptPlayer adds the release when it plays the step, which is
        // why there is no key_up event.
        step.action = engine::InputEvent::KeyPress(Type::KeyDown, *key);
    } else if (event == "focus_lost" || event == "focus_gained") {
        r.OnlyFields({"t", "event"});
        step.action = engine::InputEvent::Focus(event == "focus_gained");
    } else if (event == "swipe") {
        r.OnlyFields({"t", "event", "cell", "direction", "pixels", "duration"});
        CellSwipe swipe;
        const Json& cell = r.Field("cell");
        // The order matters: size and elements are looked at only once the value is known to be an
        // array. The range of each index is checked by Whole below.
        if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer())
            r.Fail("\"cell\" must be two whole numbers [i, j]");
        swipe.i = r.Whole(cell[0], "\"cell\" i", -kMaxCell, kMaxCell);
        swipe.j = r.Whole(cell[1], "\"cell\" j", -kMaxCell, kMaxCell);
        const std::string direction = r.Text("direction");
        const game::Direction* dir = Lookup(kDirections, direction);
        if (!dir) r.Fail(fmt::format("unknown direction \"{}\" (Up, Down, Left or Right)", direction));
        swipe.direction = *dir;
        // CellSwipe's own initial values serve as the fallbacks for "pixels" and "duration".
        swipe.pixels = static_cast<float>(r.NumberOr("pixels", swipe.pixels, 0, kMaxScreenPixels));
        // NumberOr's range includes 0, so zero is refused here. Testing the narrowed float also
        // catches a value such as 1e-60, which is positive as a double but becomes 0.
        if (!(swipe.pixels > 0)) r.Fail("\"pixels\" must be more than 0");
        swipe.seconds = r.NumberOr("duration", swipe.seconds, 0, kMaxRunSeconds);
        step.action = swipe;
    } else {
        // Fail does not return, so a step that reaches the return below has had its action set.
        r.Fail(fmt::format("unknown event \"{}\"", event));
    }
    return step;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string content;
    // The counter also advances over blank lines, so a reported number matches the line in the
    // file.
    for (int line = 1; std::getline(in, content); ++line) {
        // Including \r makes the blank lines of a file with CRLF endings count as blank.
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = fmt::format("{}:{}", fileName, line);
        // The last argument turns parse exceptions off. Bad syntax yields a discarded value
        // instead, which can be reported with its file and line.
        const Json json = Json::parse(content, nullptr, false);
        if (json.is_discarded()) throw ScriptError(where + ": not a JSON object");
        if (!json.is_object()) throw ScriptError(where + ": expected a JSON object");
        // The temporary reader refers to `json`, and both live until ReadStep returns.
        ScriptStep step = ReadStep(LineReader(json, where));
        step.line = line;
        script.steps.push_back(std::move(step));
    }
    return script;
}

InputScript InputScript::Read(const std::filesystem::path& file) {
    try {
        return Parse(engine::ReadWholeFile(file, kMaxScriptBytes, "a script"), file.string());
    } catch (const engine::FileReadError& e) {
        throw ScriptError(e.what());
    }
}

// Goes through every step because they are in file order, not time order. A swipe counts until its
// release: one at 3.0 lasting 0.15 gives 3.15, even with a later step at 3.1.
double InputScript::end() const {
    double last = 0;
    for (const ScriptStep& s : steps) {
        last = std::max(last, s.at);
        if (const auto* swipe = std::get_if<CellSwipe>(&s.action)) last = std::max(last, s.at + swipe->seconds);
    }
    return last;
}

}  // namespace pourball
