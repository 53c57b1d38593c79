// Scripted input for headless runs: the JSON-lines format, its faults, and scripts played into the game,
// through the script player and through the pourball binary itself.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <nlohmann/json.hpp>
#include "apps/pourball/InputScript.h"
#include "apps/pourball/ScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/GamePlayManager.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/AppRun.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/support/TempDir.h"

namespace {

using engine::InputEvent;
using pourball::CellSwipe;
using pourball::InputScript;
using pourball::ScriptError;

// Tests scripted input from the text up to the finished program. FaultOf turns a parse into its
// error message, or "no fault" when the text is accepted, so a table of bad lines can be compared
// as plain strings. A good script is then checked step by step, and another is played inside a
// harness by a ScriptPlayer added as an input source. The last tests launch the binary on files in
// a temporary folder and judge it by exit code, error output and trace.
std::string FaultOf(const std::string& text) {
    try {
        InputScript::Parse(text, "moves.jsonl");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "no fault";
}

struct FaultCase {
    const char* text;
    const char* fault;
};
constexpr FaultCase kFaults[] = {
    {"tap", "moves.jsonl:1: not a JSON object"},
    {"[1, 2]", "moves.jsonl:1: expected a JSON object"},
    {R"({"event": "pointer_down", "x": 1, "y": 2})", "moves.jsonl:1: \"t\" is missing"},
    {R"({"t": -1, "event": "pointer_down", "x": 1, "y": 2})", "moves.jsonl:1: \"t\" must be from 0 to 1000000"},
    {R"({"t": 1e300, "event": "pointer_down", "x": 1, "y": 2})", "moves.jsonl:1: \"t\" must be from 0 to 1000000"},
    {R"({"t": 1, "event": "pointer_down", "x": 1e300, "y": 2})",
     "moves.jsonl:1: \"x\" must be from -1000000 to 1000000"},
    {R"({"t": 1, "event": "pointer_move", "x": 1, "y": -1e7})",
     "moves.jsonl:1: \"y\" must be from -1000000 to 1000000"},
    {R"({"t": 1, "event": "touch_began", "finger": -1, "x": 1, "y": 2})",
     "moves.jsonl:1: \"finger\" must be from 0 to 255"},
    {R"({"t": 1, "event": "touch_moved", "finger": 18446744073709551615, "x": 1, "y": 2})",
     "moves.jsonl:1: \"finger\" must be from 0 to 255"},
    {R"({"t": 1, "event": "swipe", "cell": [99999999999, 2], "direction": "Up"})",
     "moves.jsonl:1: \"cell\" i must be from -1000 to 1000"},
    {R"({"t": 1, "event": "swipe", "cell": [1, -4294967295], "direction": "Up"})",
     "moves.jsonl:1: \"cell\" j must be from -1000 to 1000"},
    {R"({"t": 1, "event": "swipe", "cell": [1, 2], "direction": "Up", "duration": 1e300})",
     "moves.jsonl:1: \"duration\" must be from 0 to 1000000"},
    {R"({"t": 1, "event": "swipe", "cell": [1, 2], "direction": "Up", "pixels": 1e300})",
     "moves.jsonl:1: \"pixels\" must be from 0 to 1000000"},
    {R"({"t": "soon", "event": "pointer_down", "x": 1, "y": 2})", "moves.jsonl:1: \"t\" must be a number"},
    {R"({"t": 1})", "moves.jsonl:1: \"event\" is missing"},
    {R"({"t": 1, "event": "tap"})", "moves.jsonl:1: unknown event \"tap\""},
    {R"({"t": 1, "event": "pointer_up", "x": 1})", "moves.jsonl:1: \"y\" is missing"},
    {R"({"t": 1, "event": "pointer_up", "x": 1, "y": 2, "finger": 1})",
     "moves.jsonl:1: unknown field \"finger\" for this event"},
    {R"({"t": 1, "event": "touch_began", "finger": 1.5, "x": 1, "y": 2})",
     "moves.jsonl:1: \"finger\" must be a whole number"},
    {R"({"t": 1, "event": "key_down", "key": "F13"})", "moves.jsonl:1: unknown key \"F13\""},
    {R"({"t": 1, "event": "swipe", "cell": [1], "direction": "Up"})",
     "moves.jsonl:1: \"cell\" must be two whole numbers [i, j]"},
    {R"({"t": 1, "event": "swipe", "cell": [1, 5], "direction": "North"})",
     "moves.jsonl:1: unknown direction \"North\" (Up, Down, Left or Right)"},
    {R"({"t": 1, "event": "swipe", "cell": [1, 5], "direction": "Up", "pixels": 0})",
     "moves.jsonl:1: \"pixels\" must be more than 0"},
    {"{\"t\": 0, \"event\": \"key_down\", \"key\": \"H\"}\n\n{\"t\": 1, \"event\": \"jump\"}",
     "moves.jsonl:3: unknown event \"jump\""},
};

TEST(ScriptTest, EveryFaultNamesTheFileAndTheLine) {
    for (const FaultCase& c : kFaults) {
        // Failed expectations do not stop the loop; the trace adds the offending script text to
        // the report.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FaultOf(c.text), c.fault);
    }
}

TEST(ScriptTest, EachKindOfLineBecomesItsStep) {
    const InputScript script = InputScript::Parse(
        "{\"t\": 0.5, \"event\": \"pointer_down\", \"x\": 240, \"y\": 300}\n"
        "{\"t\": 0.6, \"event\": \"pointer_move\", \"x\": 300, \"y\": 300}\n"
        "{\"t\": 0.7, \"event\": \"pointer_up\", \"x\": 420, \"y\": 300}\n"
        "\n"
        "{\"t\": 1, \"event\": \"touch_began\", \"finger\": 2, \"x\": 10, \"y\": 20}\n"
        "{\"t\": 1.2, \"event\": \"touch_ended\", \"finger\": 2, \"x\": 10, \"y\": 220}\n"
        "{\"t\": 2, \"event\": \"key_down\", \"key\": \"H\"}\n"
        "{\"t\": 3, \"event\": \"swipe\", \"cell\": [1, 5], \"direction\": \"Right\", \"duration\": 0.25}\n",
        "moves.jsonl");
    // Eight lines, one of them blank, give seven steps. This has to be an assertion because the
    // code below indexes up to step 6.
    ASSERT_EQ(script.steps.size(), 7u);
    // std::get throws if the step holds the other kind of action, so a line parsed as the wrong
    // kind fails the test as well.
    const auto& down = std::get<InputEvent>(script.steps[0].action);
    EXPECT_EQ(down.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(down.position, (engine::Vec2{240, 300}));
    EXPECT_EQ(std::get<InputEvent>(script.steps[2].action).type, InputEvent::Type::PointerUp);
    const auto& began = std::get<InputEvent>(script.steps[3].action);
    EXPECT_EQ(began.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(began.finger, 2);
    EXPECT_EQ(script.steps[3].line, 5);
    EXPECT_EQ(std::get<InputEvent>(script.steps[4].action).type, InputEvent::Type::TouchUp);
    EXPECT_EQ(std::get<InputEvent>(script.steps[5].action).key, engine::Key::H);
    const auto& swipe = std::get<CellSwipe>(script.steps[6].action);
    EXPECT_EQ(swipe.i, 1);
    EXPECT_EQ(swipe.j, 5);
    EXPECT_EQ(swipe.direction, game::Direction::Right);
    // The line gives no "pixels", so this is the default length; "duration" was given and is
    // checked next.
    EXPECT_EQ(swipe.pixels, 200);
    EXPECT_EQ(swipe.seconds, 0.25);
    // The end includes the length of the last swipe: it starts at 3 and takes 0.25. A run cut at 3
    // would stop before the finger lifts.
    EXPECT_DOUBLE_EQ(script.end(), 3.25);
}

TEST(ScriptTest, AScriptedCellSwipeStartsPlayOnTheBallOfThatCell) {
    play::PlayHarness game;
    // Script times are on the game's own clock, which may already have advanced when the harness
    // is ready, so the swipe is set relative to now.
    const double at = game.now() + 1.5;  // the main menu is up by then
    const InputScript script = InputScript::Parse(
        "{\"t\": " + std::to_string(at) + ", \"event\": \"swipe\", \"cell\": [5, 1], \"direction\": \"Left\"}",
        "moves.jsonl");
    game.world().GetSystem<engine::Input>()->AddSource(
        std::make_unique<pourball::ScriptPlayer>(game.world(), script));
    // Runs about half a second past the start of the swipe, enough for the ball to be under way.
    game.RunSeconds(2);
    EXPECT_EQ(game.gameplay().state, game::SceneState::InGame);
    EXPECT_EQ(game.SoundCount("Swipe"), 1);
    // Heading left from (5, 1) until it strikes the ball on (1, 1).
    const engine::GameObject* ball = game.Balls()[2];
    // Any x below the starting 5 proves a roll to the left; where the ball stops is not checked.
    EXPECT_LT(ball->transform().position().x, 5.0f);
}

// Two contacts at once on the first slot's board, written as a script's raw events. Each line is a time
// after the main menu is up, an event, a contact ("pointer" or a finger id) and a cell the contact is
// over then, with a screen offset in pixels.
struct ContactStep {
    double t;
    const char* event;
    int finger;  // -1: the pointer
    play::Cell cell;
    engine::Vec2 offset;
};
struct ContactCase {
    const char* name;
    std::vector<ContactStep> steps;
    game::Direction west, east;  // what the balls on (1, 1) and (5, 1) are given
    int swipes;                  // "Swipe" sounds
};

const ContactCase kContacts[] = {
    {"two fingers swipe two balls apart at once",
     {{0, "touch_began", 1, {1, 1}, {}}, {0, "touch_began", 2, {5, 1}, {}},
      {0.05, "touch_moved", 1, {1, 1}, {-100, 0}}, {0.05, "touch_moved", 2, {5, 1}, {100, 0}},
      {0.1, "touch_ended", 1, {1, 1}, {-200, 0}}, {0.1, "touch_ended", 2, {5, 1}, {200, 0}}},
     game::Direction::Left, game::Direction::Right, 2},
    {"a second finger on a held ball is ignored",
     {{0, "touch_began", 1, {1, 1}, {}}, {0.02, "touch_began", 2, {1, 1}, {}},
      {0.1, "touch_ended", 2, {1, 1}, {200, 0}}, {0.15, "touch_ended", 1, {1, 1}, {-200, 0}}},
     game::Direction::Left, game::Direction::Idle, 1},
    {"a tap elsewhere during a swipe leaves it whole",
     {{0, "touch_began", 1, {1, 1}, {}}, {0.02, "touch_began", 2, {3, 3}, {}},
      {0.05, "touch_ended", 2, {3, 3}, {}}, {0.1, "touch_ended", 1, {1, 1}, {-200, 0}}},
     game::Direction::Left, game::Direction::Idle, 1},
    {"a finger held still on one ball while another swipes",
     {{0, "touch_began", 1, {1, 1}, {}}, {0.02, "touch_began", 2, {5, 1}, {}},
      {0.1, "touch_ended", 2, {5, 1}, {200, 0}}, {0.5, "touch_ended", 1, {1, 1}, {-200, 0}}},
     game::Direction::Idle, game::Direction::Right, 1},
    {"a touch that is the pointer too swipes once",
     {{0, "touch_began", 1, {5, 1}, {}}, {0, "pointer_down", -1, {5, 1}, {}},
      {0.1, "touch_ended", 1, {5, 1}, {200, 0}}, {0.1, "pointer_up", -1, {5, 1}, {200, 0}}},
     game::Direction::Idle, game::Direction::Right, 1},
};

TEST(ScriptTest, EachFingerSwipesOnItsOwnPoints) {
    for (const ContactCase& c : kContacts) {
        SCOPED_TRACE(c.name);
        play::PlayHarness game;
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        const double start = game.now() + 0.1;
        std::string text;
        for (const ContactStep& step : c.steps) {
            const engine::Vec2 at = game.ScreenPoint(play::PlayHarness::CellPoint(step.cell)) + step.offset;
            nlohmann::json line = {{"t", start + step.t}, {"event", step.event}, {"x", at.x}, {"y", at.y}};
            if (step.finger >= 0) line["finger"] = step.finger;
            text += line.dump() + "\n";
        }
        game.world().GetSystem<engine::Input>()->AddSource(
            std::make_unique<pourball::ScriptPlayer>(game.world(), InputScript::Parse(text, "fingers.jsonl")));
        engine::GameObject* west = game.BallAt({1, 1});
        engine::GameObject* east = game.BallAt({5, 1});
        ASSERT_TRUE(west && east);
        game.RunSeconds(c.steps.back().t + 0.15);
        EXPECT_EQ(west->GetComponent<game::CharMovement>()->moveDirection(), c.west);
        EXPECT_EQ(east->GetComponent<game::CharMovement>()->moveDirection(), c.east);
        EXPECT_EQ(game.SoundCount("Swipe"), c.swipes);
    }
}

// Brings in AppRun's helpers: Write makes a file in the run's folder, Launch runs the program and
// returns its exit code, and errors holds what that run reported.
class ScriptRunTest : public ::testing::Test, protected play::AppRun {};

TEST_F(ScriptRunTest, ABadLineStopsTheRunWithItsLineAndExitCodeTwo) {
    const std::string file = Write("bad.jsonl",
                                   "{\"t\": 1, \"event\": \"swipe\", \"cell\": [1, 1], \"direction\": \"Left\"}\n"
                                   "{\"t\": 2, \"event\": \"key_down\"}\n");
    EXPECT_EQ(Launch("--script " + file), 2);
    EXPECT_EQ(errors, "pourball: " + file + ":2: \"key\" is missing\n");
    EXPECT_EQ(Launch("--script " + (dir / "missing.jsonl").string()), 2);
    EXPECT_EQ(errors, "pourball: " + (dir / "missing.jsonl").string() + ": cannot be read: No such file or directory\n");
}

TEST_F(ScriptRunTest, AScriptedSwipeShowsInTheTrace) {
    const std::string script =
        Write("moves.jsonl", "{\"t\": 2, \"event\": \"swipe\", \"cell\": [1, 1], \"direction\": \"Left\"}\n");
    const std::string trace = (dir / "trace.jsonl").string();
    // Three seconds leave one second after the swipe at 2 for its events to reach the trace. A
    // failed launch prints the program's errors and stops before the trace is read.
    ASSERT_EQ(Launch("--seconds 3 --script " + script + " --trace " + trace), 0) << errors;
    std::ifstream in(trace);
    std::string line;
    bool started = false, swiped = false;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line);
        // The kind is tested first because the other fields depend on it: reading a missing key
        // from a const JSON object is undefined. The level is compared as a string, not as a
        // number.
        started = started || (event["kind"] == "analytics" && event["event"] == "game_started" && event["level"] == "1");
        swiped = swiped || (event["kind"] == "sound" && event["clip"] == "Swipe");
    }
    // If the trace was never written, the loop reads nothing, both flags stay false and the test
    // fails.
    EXPECT_TRUE(started);
    EXPECT_TRUE(swiped);
}

}  // namespace
