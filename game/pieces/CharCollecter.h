#pragma once
// The contact rules of a ball piece. What a ball touches decides the puzzle: walls stop it and snap it
// to the grid, a moving ball hands its direction to the ball it strikes, a glass takes it in and fills,
// coins and trigger tiles are collected, and traps, a strike on a ball already in a glass, two balls in
// one glass and a finish line decide the level.
//
// Game state also travels in object names: a glass's trigger volume is renamed "filled" as a ball
// fills it (it is destroyed at the end of that frame), and the ball itself becomes "inGlass".
#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class CharMovement;

class CharCollecter : public TandroBehavior {
public:
    static constexpr std::string_view kFilledName = "filled";
    static constexpr std::string_view kInGlassName = "inGlass";

    /// The last object that touched this ball; the contact rules skip it until another contact comes.
    engine::Ref<engine::GameObject> activeCollisionObject;
    /// The last trigger volume this ball entered; guards the coin and trigger-tile rules the same way.
    engine::Ref<engine::GameObject> activeTriggerObject;
    /// The CharMovement on the ball's own object, taken when its life starts.
    engine::Ref<CharMovement> movement;

    void Start() override;
    /// May stop this ball or another, start tweens and delayed calls, and end the level.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// May rename and destroy the volume, re-parent this ball and end the level.
    void OnTriggerEnter(engine::Collider& other) override;

    /// `ball` at rest in the glass of the liquid volume `volume`, filled, as a fill leaves it once its
    /// show is over: for a board built again in a state of the model. `secondLook`: the liquid of levels
    /// 6 to 10.
    static void SettleInGlass(engine::GameObject& ball, engine::GameObject& volume, bool secondLook);

private:
    CharMovement& OwnMovement() const;
    void HitGlassBody(engine::GameObject& body);
    void StrikeBall(engine::GameObject& struck, const engine::Collision& collision);
    void FillGlass(engine::GameObject& volume);
    /// What a fill changes for good: the names, the liquid's look, the ball held by the glass. Returns
    /// the glass.
    static engine::GameObject& TakeIntoGlass(engine::GameObject& ball, engine::GameObject& volume, bool secondLook);
    void CollectCoin(engine::GameObject& coin);
    /// Tweens the ball onto the nearest cell point over 0.2 s; its rigid body is left alone.
    void GridSnap();
};

}  // namespace game
