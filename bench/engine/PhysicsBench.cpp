// One physics step of a board: 49 floor blocks under a board root, five balls sliding along their rows
// and turning at the ends, as the game drives them; optionally with each ball's downward ray as well.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

constexpr int kSide = 7;
constexpr int kBalls = 5;
constexpr float kSpeed = 7;

void StepBoard(benchmark::State& state, bool withRays) {
    World world;
    world.log().SetEcho(false);
    PhysicsWorld& physics = world.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject& board = world.scene().CreateObject("board");
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            GameObject& block = world.scene().CreateObject("Block", &board.transform());
            block.transform().SetLocalPosition({float(i), 0, float(j)});
            block.AddComponent<BoxCollider>();
        }
    std::vector<Rigidbody*> balls;
    for (int b = 0; b < kBalls; ++b) {
        GameObject& ball = world.scene().CreateObject("Player", &board.transform());
        ball.transform().SetLocalPosition({float(b), 1, float(b)});
        ball.AddComponent<SphereCollider>();
        balls.push_back(&ball.AddComponent<Rigidbody>());
    }
    std::vector<float> direction(kBalls, 1);
    physics.OnFixedStep(world);  // builds the bodies outside the measurement

    for (auto _ : state) {
        for (int b = 0; b < kBalls; ++b) {
            const float x = balls[b]->transform().position().x;
            if (x > kSide - 1.5f) direction[b] = -1;
            if (x < 0.5f) direction[b] = 1;
            balls[b]->SetVelocity({kSpeed * direction[b], 0, 0});
            balls[b]->SetAngularVelocity({0, 0, -30 * direction[b]});
            if (withRays)
                benchmark::DoNotOptimize(physics.RaycastAll({balls[b]->transform().position(), {0, -1, 0}}, 1.0f));
        }
        physics.OnFixedStep(world);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PhysicsStepBoardFiveBalls(benchmark::State& state) { StepBoard(state, false); }
void BM_PhysicsStepBoardFiveBallsWithRays(benchmark::State& state) { StepBoard(state, true); }

BENCHMARK(BM_PhysicsStepBoardFiveBalls);
BENCHMARK(BM_PhysicsStepBoardFiveBallsWithRays);

}  // namespace
}  // namespace engine
