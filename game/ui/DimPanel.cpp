/*
 * Fades the section's image in to DimAmount and back out, using the object's active flag as the
 * record of whether it is up. FindParts must run before either fade.
 */
#include "game/ui/DimPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/ui/UiParts.h"

namespace game {

void DimPanel::FindParts() { image = ui::With<engine::Image>(gameObject()); }

void DimPanel::Dim(std::function<void()> doOnComplete) {
    engine::GameObject& dim = gameObject();
    if (dim.activeSelf()) return;
    dim.SetActive(true);
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    engine::TweenSystem::In(world()).Fade(*image.Get(), DimAmount, DimDuration).OnComplete([done = std::move(doOnComplete)] {
        if (done) done();
    });
}

void DimPanel::Undim() {
    engine::GameObject& dim = gameObject();
    if (!dim.activeSelf()) return;
    // The object stays active until the fade has ended, so the image can be seen fading.
    ui::DeactivateAfter(engine::TweenSystem::In(world()).Fade(*image.Get(), 0, 0.25f), dim);
}

}  // namespace game
