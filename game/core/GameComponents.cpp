#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameHost.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/pieces/BallMotionLook.h"
#include "game/pieces/BlockTrigger.h"
#include "game/pieces/BoardFraming.h"
#include "game/pieces/CharAnimator.h"
#include "game/pieces/CharCollecter.h"
#include "game/pieces/CharMovement.h"
#include "game/pieces/CoinAnimationController.h"
#include "game/pieces/CubeColorize.h"
#include "game/pieces/Cup.h"
#include "game/pieces/FaceCamera.h"
#include "game/pieces/fadeout.h"
#include "game/pieces/SolverHint.h"
#include "game/ui/GUIManager.h"
#include "game/ui/KeyboardPlay.h"
#include "game/ui/PauseSection.h"
#include "game/ui/PuzzleSelect.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/TeachSection.h"
#include "game/ui/UISafeArea.h"
#include "game/util/LevelMood.h"
#include "mesh/engine/Subdivision.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Enum<UIState>("UIState", {{"Preload", UIState::Preload},
                                       {"MainMenu", UIState::MainMenu},
                                       {"InGame", UIState::InGame},
                                       {"FailLevel", UIState::FailLevel},
                                       {"SuccessLevel", UIState::SuccessLevel}});
    engine::AudioSource::Register(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    meshx::RegisterEngineComponents(registry);

    AudioManager::Register(registry);
    registry.Register<LevelManager>("LevelManager");
    registry.Register<AnimationManager>("AnimationManager");
    registry.Register<GamePlayManager>("GamePlayManager")
        .Field("activePlayer", &GamePlayManager::activePlayer)
        .Field("ballScore", &GamePlayManager::ballScore);
    registry.Register<CharMovement>("CharMovement")
        .Field("moveSpeed", &CharMovement::moveSpeed)
        .Field("swipeThreshold", &CharMovement::swipeThreshold)
        .Field("timeThreshold", &CharMovement::timeThreshold)
        .Field("gravity", &CharMovement::gravity);
    registry.Register<CharCollecter>("CharCollecter");
    registry.Register<CharAnimator>("CharAnimator");
    registry.Register<CubeColorize>("CubeColorize").Field("pressed", &CubeColorize::pressed);
    registry.Register<BlockTrigger>("BlockTrigger").Field("triggerThis", &BlockTrigger::triggerThis);
    registry.Register<Cup>("Cup").Field("mat1", &Cup::mat1).Field("mat2", &Cup::mat2);
    registry.Register<CoinAnimationController>("CoinAnimationController");
    registry.Register<FaceCamera>("FaceCamera");
    registry.Register<BallMotionLook>("BallMotionLook")
        .Field("squash", &BallMotionLook::squash)
        .Field("stretch", &BallMotionLook::stretch)
        .Field("seconds", &BallMotionLook::seconds)
        .Field("trailHeight", &BallMotionLook::trailHeight);
    registry.Register<BoardFraming>("BoardFraming")
        .Field("tilt", &BoardFraming::tilt)
        .Field("sideMargin", &BoardFraming::sideMargin)
        .Field("topBand", &BoardFraming::topBand)
        .Field("bottomBand", &BoardFraming::bottomBand);
    registry.Register<fadeout>("fadeout");
    registry.Register<SolverHint>("SolverHint");
    engine::RegisterUiComponents(registry);
    UISafeArea::Register(registry);
    GUIManager::Register(registry);
    LevelMood::Register(registry);
    KeyboardPlay::Register(registry);
    PauseSection::Register(registry);
    PuzzleSelect::Register(registry);
    SettingsSection::Register(registry);
    TeachSection::Register(registry);
}

}  // namespace game
