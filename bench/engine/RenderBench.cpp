// One frame of the GL renderer offscreen at 480 x 853 on a board like the game's: 49 floor blocks and 5
// balls (54 mesh draws) with a contact shadow each, three see-through glasses rounded from the game's cup cage with their liquid,
// and a UI of images and texts, drawn with one or four samples per pixel. Reading the
// picture back waits for the GL to finish, so the draw figure includes the rasteriser's work; the
// read-back alone is measured beside it.
#include <benchmark/benchmark.h>
#include "engine/assets/ResourceStore.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKind.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "mesh/engine/EngineSubdivision.h"

namespace {

using namespace engine;

struct Board {
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
    std::unique_ptr<World> world = std::make_unique<World>();
    gl::GlRenderer* renderer = nullptr;

    Board(bool withUi, int samples) {
        World& w = *world;
        Screen::In(w).SetResolution(480, 853, true, 60);
        UiSystem::In(w);
        gl::ContextInfo info = context->info();
        info.samples = samples;
        renderer = &w.AddSystem(std::make_unique<gl::GlRenderer>(info));
        Scene& scene = w.scene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.transform().SetPosition({3, 9, -5});
        cam.transform().SetRotation(Quat::Euler({55, 0, 0}));
        cam.AddComponent<Camera>();
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) Mesh(scene, PrimitiveType::Cube, {float(i), 0, float(j)}, {0.93f, 0.9f, 0.82f, 1});
        for (int b = 0; b < 5; ++b)
            Mesh(scene, PrimitiveType::Sphere, {float(b), 1, float(b)}, {0.95f, 0.3f, 0.25f, 1})
                .AddComponent<ContactShadow>()
                .size = {1.05f, 1.05f};
        ResourceStore content(std::filesystem::path(POURBALL_SOURCE_DIR) / "content");
        RegisterMeshKind(content);
        auto cup = std::make_shared<const TriangleMesh>(meshx::Subdivide(*content.Load<TriangleMesh>("Meshes/GlassCage"), 2));
        auto liquid = std::make_shared<const TriangleMesh>(meshx::Subdivide(*content.Load<TriangleMesh>("Meshes/LiquidCage"), 2));
        for (int g = 0; g < 3; ++g) {
            Mesh(scene, cup, {-1, 0, float(2 * g)}, {0.8f, 0.93f, 1, 0.22f});
            Mesh(scene, liquid, {-1, -0.8f, float(2 * g)}, {1, 0.72f, 0.1f, 1}).transform().SetLocalScale({1.2f, 0.6f, 1.2f});
        }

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
    static GameObject& Mesh(Scene& scene, std::shared_ptr<const TriangleMesh> mesh, Vec3 at, Rgba color) {
        GameObject& g = scene.CreateObject("Piece");
        g.transform().SetPosition(at);
        g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
        g.AddComponent<MeshRenderer>().material().SetColor(color);
        return g;
    }
    static GameObject& Mesh(Scene& scene, PrimitiveType type, Vec3 at, Rgba color) {
        return Mesh(scene, Primitives::Get(type), at, color);
    }
};

// Arguments: 1 with the UI, 0 without; samples per pixel.
void BM_DrawBoardFrame(benchmark::State& state) {
    // The board is built inside the try, so a PlatformError from setting up the context or from
    // drawing marks this benchmark as skipped with its message, and the rest of the program still
    // runs.
    try {
        Board board(state.range(0) != 0, static_cast<int>(state.range(1)));
        for (auto _ : state) {
            board.renderer->Draw(*board.world);
            benchmark::DoNotOptimize(board.renderer->ReadFrame());
        }
        // Read after the loop from the last frame drawn; the scene doesn't change between
        // iterations.
        state.counters["draws"] = board.renderer->lastFrame().drawCalls;
    } catch (const PlatformError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_DrawBoardFrame)->Args({0, 1})->Args({1, 1})->Args({0, 4})->Args({1, 4})->Unit(benchmark::kMillisecond);

void BM_ReadFrameOnly(benchmark::State& state) {
    try {
        // The constructor has already drawn one frame, so there is a picture to read, and the loop
        // reads it again without drawing. This is the board without the UI at four samples, to set
        // beside the {0, 4} draw case.
        Board board(false, 4);
        for (auto _ : state) benchmark::DoNotOptimize(board.renderer->ReadFrame());
    } catch (const PlatformError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_ReadFrameOnly)->Unit(benchmark::kMillisecond);

}  // namespace
