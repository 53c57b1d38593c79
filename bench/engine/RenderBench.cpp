// One frame of the GL renderer offscreen at 480 x 853 on a board like the game's: 49 floor blocks and 5
// balls (54 mesh draws), a handful of see-through glasses, and a UI of images and texts. Reading the
// picture back waits for the GL to finish, so the draw figure includes the rasteriser's work; the
// read-back alone is measured beside it.
#include <benchmark/benchmark.h>
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

struct Board {
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
    std::unique_ptr<World> world = std::make_unique<World>();
    gl::GlRenderer* renderer = nullptr;

    explicit Board(bool withUi) {
        World& w = *world;
        Screen::In(w).SetResolution(480, 853, true, 60);
        UiSystem::In(w);
        renderer = &w.AddSystem(std::make_unique<gl::GlRenderer>(context->info()));
        Scene& scene = w.scene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.transform().SetPosition({3, 9, -5});
        cam.transform().SetRotation(Quat::Euler({55, 0, 0}));
        cam.AddComponent<Camera>();
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) Mesh(scene, PrimitiveType::Cube, {float(i), 0, float(j)}, {0.93f, 0.9f, 0.82f, 1});
        for (int b = 0; b < 5; ++b) Mesh(scene, PrimitiveType::Sphere, {float(b), 1, float(b)}, {0.95f, 0.3f, 0.25f, 1});
        for (int g = 0; g < 3; ++g) Mesh(scene, PrimitiveType::Cylinder, {-1, 0, float(2 * g)}, {0.85f, 0.95f, 1, 0.35f});

        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        for (int k = 0; k < (withUi ? 8 : 0); ++k) {
            GameObject& box = scene.CreateObject("Box", &root.transform());
            auto& r = box.AddComponent<RectTransform>();
            r.SetAnchoredPosition({-180.0f + 50.0f * float(k), 300});
            r.SetSizeDelta({44, 44});
            box.AddComponent<Image>().SetColor({0.5f, 0.6f, 0.7f, 1});
            GameObject& label = scene.CreateObject("Label", &box.transform());
            label.AddComponent<RectTransform>().SetSizeDelta({44, 44});
            label.AddComponent<Text>().SetText(std::to_string(k + 1));
        }
        renderer->Draw(w);  // uploads, font faces
    }
    static void Mesh(Scene& scene, PrimitiveType type, Vec3 at, Rgba color) {
        GameObject& g = scene.CreateObject("Piece");
        g.transform().SetPosition(at);
        g.AddComponent<MeshFilter>().SetPrimitive(type);
        auto& r = g.AddComponent<MeshRenderer>();
        r.material().SetColor(color);
    }
};

// Argument: 1 with the UI, 0 without.
void BM_DrawBoardFrame(benchmark::State& state) {
    try {
        Board board(state.range(0) != 0);
        for (auto _ : state) {
            board.renderer->Draw(*board.world);
            benchmark::DoNotOptimize(board.renderer->ReadFrame());
        }
        state.counters["draws"] = board.renderer->lastFrame().drawCalls;
    } catch (const PlatformError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_DrawBoardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadFrameOnly(benchmark::State& state) {
    try {
        Board board(false);
        for (auto _ : state) benchmark::DoNotOptimize(board.renderer->ReadFrame());
    } catch (const PlatformError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_ReadFrameOnly)->Unit(benchmark::kMillisecond);

}  // namespace
