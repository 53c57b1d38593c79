#pragma once
// Scripted component with lifecycle callbacks. Every callback may create and destroy objects;
// destruction takes effect at the end of the frame. Exceptions are caught and logged by the engine.
#include "engine/core/Component.h"

namespace engine {

struct Collision;
class Collider;

class Behaviour : public Component {
public:
    /// Once, when the object is first active (inside Instantiate, or at scene load).
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update, and only once the behaviour is enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    /// In the physics step in which the contact begins.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool enabled() const { return isEnabled; }
    /// Disabled behaviours get no Update or FixedUpdate.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

private:
    friend class Scene;
    friend class GameObject;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool dying = false;         // set by the Scene just before deletion, so its lists can drop it
};

}  // namespace engine
