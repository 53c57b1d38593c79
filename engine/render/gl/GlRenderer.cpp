#include "engine/render/gl/GlRenderer.h"

#include <cmath>
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/ParticlePass.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShadowPass.h"
#include "engine/render/gl/SkyPass.h"
#include "engine/render/gl/UiPass.h"
#include "engine/ui/Screen.h"

namespace engine::gl {

struct GlRenderer::Passes {
    explicit Passes(const ContextInfo& context)
        : api(Api::Load(context.load)), target(api, context.samples), sky(api, context.gles), meshes(api, context.gles),
          shadows(api, context.gles),
          particles(api, context.gles), ui(api, context.gles) {}

    Api api;
    RenderTarget target;
    SkyPass sky;
    MeshPass meshes;
    ShadowPass shadows;
    ParticlePass particles;
    UiPass ui;
};

GlRenderer::GlRenderer(const ContextInfo& context) : passes(std::make_unique<Passes>(context)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::OnRender(World& world) {
    if (drawing) Draw(world);
}

void GlRenderer::Draw(World& world) {
    Passes& p = *passes;
    const Screen& screen = Screen::In(world);
    const RenderSettings& settings = RenderSettings::In(world);
    const int width = screen.width(), height = screen.height();
    p.target.Bind(width, height);
    // A full clear first lets the rasteriser start every tile fresh; the sky then paints over the colour.
    p.api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    p.sky.Draw(settings);
    int draws = 1;
    if (Camera* camera = Camera::main(world.scene())) {
        // The camera sees the whole picture, so that its screen points are the pixels drawn.
        camera->viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        const Mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        draws += p.meshes.Draw(world.scene(), *camera, settings,
                               [&] { return p.shadows.Draw(world.scene(), viewProjection); });
        draws += p.particles.Draw(world.scene(), *camera, settings);
    }
    // The UI's edges are smooth in its own textures, so it goes over the resolved picture: its pixels
    // cost one sample instead of four.
    p.target.Resolve();
    draws += p.ui.Draw(world, width, height);
    p.meshes.meshes().Sweep();
    stats = {width, height, draws, p.target.samples()};
}

void GlRenderer::Present(int windowWidth, int windowHeight, const Rect& viewport) {
    Passes& p = *passes;
    p.api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    p.api.Viewport(0, 0, windowWidth, windowHeight);
    p.api.ClearColor(0, 0, 0, 1);
    p.api.Clear(GL_COLOR_BUFFER_BIT);
    p.target.BlitToScreen(static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y)),
                          static_cast<int>(std::lround(viewport.width)),
                          static_cast<int>(std::lround(viewport.height)));
}

FramePixels GlRenderer::ReadFrame() const { return passes->target.Read(); }

size_t GlRenderer::uploadedMeshCount() const { return passes->meshes.meshes().size(); }

}  // namespace engine::gl
