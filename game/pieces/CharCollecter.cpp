#include "game/pieces/CharCollecter.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <fmt/format.h>
#include "engine/assets/Instantiate.h"
#include "engine/core/Collision.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/pieces/BlockTrigger.h"
#include "game/pieces/CharMovement.h"
#include "game/pieces/CubeColorize.h"
#include "game/pieces/Cup.h"
#include "game/pieces/GridSnap.h"
#include "game/pieces/Require.h"
#include "game/ui/GUIManager.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kSnapSeconds = 0.2f;
constexpr float kFallOutCheckSeconds = 2.0f;
constexpr float kFallOutDepth = -2.0f;
constexpr float kHandOverSettleSeconds = 0.1f;
constexpr float kHitVfxSeconds = 1.0f;
// A filled glass: the liquid's scale, the ball's resting height, the glass's outline.
constexpr Vec3 kLiquidFull{0.365f, 0.4375f, 0.365f};
constexpr float kInGlassHeight = -0.25f;
constexpr const char* kOutline = "_OutlineWidth";
constexpr float kFilledOutline = 5.0f;

// A missing key and an entry holding null fail alike, with the key in the message.
const engine::Template& RequireTemplate(const std::map<std::string, std::shared_ptr<const engine::Template>>& table,
                                        const std::string& key) {
    auto it = table.find(key);
    if (it == table.end() || !it->second) throw std::runtime_error("no template \"" + key + "\" is loaded");
    return *it->second;
}

/// The rotation a template's root is authored with.
engine::Quat RootRotation(const engine::Template& source) { return source.objects().front().rotation; }

}  // namespace

void CharCollecter::Start() {
    LoadManagers();
    // May be null here; OwnMovement raises the fault when a rule first needs the drive.
    movement = gameObject().GetComponent<CharMovement>();
}

// A ball piece without its drive is a content fault: raised with the ball's name, not dereferenced.
CharMovement& CharCollecter::OwnMovement() const {
    if (CharMovement* own = movement.Get()) return *own;
    throw std::runtime_error(gameObject().name() + " has no CharMovement");
}

// The tests are independent, not alternatives: one object can match several, and a trap's Die does
// not stop the later ones. Contacts with the object touched last are skipped as a whole.
void CharCollecter::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (&other != activeCollisionObject.Get()) {
        if (other.CompareTag("Trap")) gameplayManager->Die();
        if (other.CompareTag("Platform")) RequireComponent<CubeColorize>(other, "CubeColorize").Stepped();
        if (other.CompareTag("BallCup")) HitGlassBody(other);
        // Matches any name containing the text, so numbered copies such as "PathBlock (3)" count
        // as walls too.
        if (other.name().find("PathBlock") != std::string::npos) {
            OwnMovement().SetDirection(Direction::Idle);
            GridSnap();
        }
        // A ball in a glass still carries its swipe direction, but it strikes nothing: the ball that
        // runs onto it loses by its own rule below.
        if (other.CompareTag("Player") && gameObject().name() != kInGlassName &&
            OwnMovement().moveDirection() != Direction::Idle && OwnMovement().isMovingFromSwipe()) {
            if (other.name() == kInGlassName) {
                gameplayManager->Die();
                // Leaves before the contact is recorded, so activeCollisionObject keeps its
                // earlier value.
                return;
            }
            StrikeBall(other, collision);
        }
    }
    activeCollisionObject = other;
}

// The glass body is not shaken: it is the glass's walls and nothing else, so a shake shows nothing and
// only moves the walls under the ball, which at random wedges a ball on the rim for good, with the level
// neither won nor lost.
void CharCollecter::HitGlassBody(engine::GameObject& body) {
    // From here on the ball is undriven: the physics alone drops it into the glass or off the board.
    if (body.name() != kFilledName) OwnMovement().SetEnabled(false);
    // The sound and the fall check also run for a body named "filled", whose ball keeps its drive.
    audioManager->PlaySfx("BallDrop", 1);
    animManager->CallAfter(
        [ball = engine::Ref(gameObject()), manager = gameplayManager] {
            // A ball at height -3.1 loses here; one resting at -2 or higher, or already destroyed,
            // changes nothing.
            engine::GameObject* b = ball.Get();
            if (b && b->transform().position().y < kFallOutDepth && manager) manager->Die();
        },
        kFallOutCheckSeconds);
}

// Hands this ball's direction to the struck one, then stops and snaps this ball, so a row of balls
// passes a single swipe along.
void CharCollecter::StrikeBall(engine::GameObject& struck, const engine::Collision& collision) {
    engine::Transform* board = transform().parent();
    // A collision may carry no contact points; the effect then appears at the ball's own position.
    const Vec3 hitPoint = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    // The effect takes its rotation from the bottle's template, so "Bottle" must be loaded even
    // though no bottle is made here.
    engine::GameObject& vfx = engine::Instantiate(world(), RequireTemplate(gameplayManager->vfxs, "HitVfx"), hitPoint,
                                                  RootRotation(RequireTemplate(gameplayManager->prefabs, "Bottle")),
                                                  board);
    RequireComponent<engine::ParticleSystem>(vfx, "ParticleSystem").Play();
    gameObject().scene().Destroy(vfx, kHitVfxSeconds);

    // The struck ball moves on at once but may pass the direction on only once the hand-over has settled.
    CharMovement& next = RequireComponent<CharMovement>(struck, "CharMovement");
    // Must be read before this ball is set to Idle below, or the struck ball would be given Idle.
    next.SetDirection(OwnMovement().moveDirection());
    animManager->CallAfter(
        [settling = engine::Ref(next)] {
            if (CharMovement* m = settling.Get()) m->SetMovingFromSwipe();
        },
        kHandOverSettleSeconds);

    OwnMovement().SetDirection(Direction::Idle);
    engine::Haptics::Of(world()).HeavyImpact();
    audioManager->PlaySfx("BallHit", 1);
    GridSnap();
}

// Coins and tiles are skipped when they are the volume entered last. The finish line has no such
// guard: each entry runs the win stage.
void CharCollecter::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    // The glass rule is guarded by the last contact, not by the last trigger volume.
    if (volume.CompareTag("liqtrig") && &volume != activeCollisionObject.Get()) {
        // The volume lives on until the end of the frame, so a second ball entering in that frame
        // finds the new name and loses.
        if (volume.name() == kFilledName) {
            gameplayManager->Die();
            return;
        }
        FillGlass(volume);
    }
    // A volume just filled is marked for destruction but still exists in this frame, so its tags
    // can still be read.
    if (volume.CompareTag("Coin") && &volume != activeTriggerObject.Get()) CollectCoin(volume);
    if (volume.CompareTag("BlockTrigger") && &volume != activeTriggerObject.Get()) {
        audioManager->PlaySfx("TriggerStep", 1);
        RequireComponent<BlockTrigger>(volume, "BlockTrigger").Triggered();
    }
    if (volume.CompareTag("FinishLine")) gameplayManager->RunWinStage();
    activeTriggerObject = volume;
}

engine::GameObject& CharCollecter::TakeIntoGlass(engine::GameObject& ball, engine::GameObject& volume,
                                                 bool secondLook) {
    volume.SetName(std::string(kFilledName));
    ball.SetName(std::string(kInGlassName));
    if (!volume.transform().parent()) throw std::runtime_error(volume.name() + " has no glass above it");
    engine::GameObject& glass = volume.transform().parent()->gameObject();
    const Cup& cup = RequireComponent<Cup>(glass, "Cup");
    RequireComponent<engine::MeshRenderer>(RequireChild(glass, "Liquid"), "MeshRenderer")
        .SetSharedMaterial(secondLook ? cup.mat2 : cup.mat1);
    ball.transform().SetParent(&glass.transform(), true);
    RequireComponent<engine::Rigidbody>(ball, "Rigidbody").isKinematic = true;
    ball.scene().Destroy(volume);
    return glass;
}

void CharCollecter::SettleInGlass(engine::GameObject& ball, engine::GameObject& volume, bool secondLook) {
    RequireComponent<CharMovement>(ball, "CharMovement").SetEnabled(false);
    engine::GameObject& glass = TakeIntoGlass(ball, volume, secondLook);
    // The volume goes at the end of the frame; before that it must take no ball.
    volume.SetActive(false);
    RequireChild(glass, "Liquid").transform().SetLocalScale(kLiquidFull);
    RequireComponent<engine::MeshRenderer>(glass, "MeshRenderer").material().SetFloat(kOutline, kFilledOutline);
    const Vec3 at = glass.transform().position();
    ball.transform().SetPosition({at.x, kInGlassHeight, at.z});
}

void CharCollecter::FillGlass(engine::GameObject& volume) {
    const bool secondLook = Level::IsSecondLook(levelManager->currentLevel());
    engine::Transform* board = transform().parent();
    engine::GameObject& glass = TakeIntoGlass(gameObject(), volume, secondLook);
    engine::GameObject& liquid = RequireChild(glass, "Liquid");

    const Vec3 glassAt = glass.transform().position();
    const Vec3 bottleAt{glassAt.x, 5.2f, glassAt.z + 5.5f};
    engine::GameObject& bottle =
        engine::Instantiate(world(), RequireTemplate(gameplayManager->prefabs, secondLook ? "Bottle2" : "Bottle"),
                            bottleAt, RootRotation(RequireTemplate(gameplayManager->prefabs, "Bottle")),
                            board);

    auto& tweens = engine::TweenSystem::In(world());
    tweens.MaterialFloat(glass, RequireComponent<engine::MeshRenderer>(glass, "MeshRenderer").material(), kOutline,
                         kFilledOutline, 3.0f);
    audioManager->PlaySfx("Success", 1);
    RequireComponent<engine::ParticleSystem>(RequireChild(glass, "ConfVFX"), "ParticleSystem").Play();
    bottle.transform().SetPosition(bottleAt);
    animManager->CallAfter([audio = audioManager] { if (audio) audio->PlaySfx("Pop", 1); }, 0.25f);

    engine::Ref<engine::GameObject> bottleRef(bottle);
    tweens.Scale(bottle.transform(), Vec3{8.5f, 13.75f, 8.5f}, 0.6f)
        .From(Vec3{})
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([bottleRef, audio = audioManager] {
            if (engine::GameObject* b = bottleRef.Get())
                RequireComponent<engine::ParticleSystem>(RequireChild(*b, "VFX"), "ParticleSystem").Play();
            if (audio) audio->PlaySfx("Pouring", 1);
        });
    uiManager->PopText(std::nullopt, false, "#52eb80");

    tweens.Scale(liquid.transform(), engine::Axis::X, kLiquidFull.x, 2.5f);
    tweens.Scale(liquid.transform(), engine::Axis::Z, kLiquidFull.z, 2.5f);
    tweens.Scale(liquid.transform(), engine::Axis::Y, kLiquidFull.y, 3.0f)
        .OnComplete([bottleRef, manager = gameplayManager] {
            if (engine::GameObject* b = bottleRef.Get()) {
                RequireComponent<engine::ParticleSystem>(RequireChild(*b, "VFX"), "ParticleSystem").Stop();
                engine::TweenSystem::In(b->world()).Scale(b->transform(), 0.0f, 0.15f);
                b->scene().Destroy(*b, 1.5f);
            }
            if (manager) manager->TryWin();
        });

    gameplayManager->ballScore += 1;
    engine::Text* score = gameplayManager->updateText.Get();
    if (!score) throw std::runtime_error("the score text is gone");
    score->SetText(fmt::format("{} / {}", gameplayManager->ballScore, gameplayManager->activePlayer));
    tweens.Scale(score->transform(), 1.0f, 0.5f).From(Vec3{1.5f, 1.5f, 1.5f});

    tweens.Move(transform(), engine::Axis::Y, kInGlassHeight, 6.0f).SetEase(engine::Ease::OutBounce);
}

// The coin is credited at once, while the object shrinks for 0.3 s and is destroyed 0.1 s later.
void CharCollecter::CollectCoin(engine::GameObject& coin) {
    engine::TweenSystem::In(world())
        .Scale(coin.transform(), 0.0f, 0.3f)
        .OnComplete([coinRef = engine::Ref(coin)] {
            if (engine::GameObject* c = coinRef.Get()) c->scene().Destroy(*c, 0.1f);
        });
    audioManager->PlaySfx("CoinCollect", 1);
    // The sparkle is optional: a ball without a particle system still collects the coin.
    if (auto* sparkle = gameObject().GetComponentInChildren<engine::ParticleSystem>()) sparkle->Play();
    gameplayManager->GainCoin(transform().position());
}

void CharCollecter::GridSnap() {
    // The target is worked out once, from the position at the call; movement during the tween does
    // not change it.
    engine::TweenSystem::In(world()).Move(transform(), game::SnapToGrid(transform().position()), kSnapSeconds);
}

}  // namespace game
