// Model: components register as they are enabled; the Bullet side is derived from them lazily. A
// structure pass (only after a registration change) groups colliders into entries: one per static
// collider or trigger, one per Rigidbody with every collider under it. A sync pass before each step and
// query pushes poses and settings. A pair touches in a step if it touches in Bullet's narrow phase
// (before the solver, where a kinematic body already stands at its new pose) or in a second one that
// runs on the poses the step ends with, so a body that reaches a wall reports it in that very step.
// The touching pairs are diffed against the previous step's.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticTopWelder.h"

namespace engine {
namespace {

// Collision groups: static solids meet only dynamic bodies; triggers meet moving bodies.
constexpr int kGroupDynamic = 1, kGroupStatic = 2, kGroupKinematic = 4, kGroupTrigger = 8;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

// A solid pair begins touching within this gap; once begun it lasts while the pair keeps any point.
constexpr btScalar kTouchSlop = btScalar(1e-3);
// Box margins may not exceed half the thinnest side; shapes never shrink below this half extent.
constexpr btScalar kMinHalfExtent = btScalar(1e-4);

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

// World pose in one walk up the hierarchy (position(), rotation() and lossyScale() walk it thrice).
Pose WorldPose(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = WorldPose(*t.parent());
    return {p.position + p.rotation * Vec3::Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
            Vec3::Scale(p.scale, t.localScale())};
}

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// The shape's own frame: the transform's pose moved by the scaled centre offset.
btTransform ShapeFrame(const Pose& pose, const ColliderShape& shape) {
    return ToBt(pose.position + pose.rotation * Vec3::Scale(shape.center, pose.scale), pose.rotation);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, Vec3 scale) {
    const Vec3 s = Abs(scale);
    if (shape.kind == ColliderShape::Kind::Sphere) {
        const float r = std::abs(shape.radius) * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(std::max(r, kMinHalfExtent));
    }
    const Vec3 half = Vec3::Scale(Abs(shape.size), s) * 0.5f;
    const btVector3 h(std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent),
                      std::max(half.z, kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(h);
    // btBoxShape keeps its margin inside the half extents; a thin box needs a thinner margin.
    const btScalar thinnest = std::min({h.x(), h.y(), h.z()});
    if (box->getMargin() > thinnest) box->setMargin(thinnest);
    return box;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Runs the inner-edge welding after every narrow phase, inside and outside stepSimulation, then lets
// the owner look at the contacts.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {}
    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        welder.Weld(*getDispatcher());
        if (afterNarrowPhase) afterNarrowPhase();
    }
    std::function<void()> afterNarrowPhase;

private:
    StaticTopWelder welder;
};

// Collects ray hits with the collider (compound child) they hit.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        btScalar fraction;
        btVector3 normal;
    };
    bool all = false;
    bool hitTriggers = true;
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!hitTriggers && (proxy->m_collisionFilterGroup & kGroupTrigger)) return false;
        return RayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({r.m_collisionObject, child, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        hits.assign(1, {r.m_collisionObject, child, r.m_hitFraction, normal});
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct Registered {
    Collider* collider = nullptr;  ///< nullptr once removed; swept by the next structure pass
    uint32_t id = 0;
};

// One begun pair, kept as references: handlers of earlier events may disable or destroy anything.
struct PendingEvent {
    Ref<Collider> a, b;  ///< a registered first
    bool trigger = false;
    bool begun = false;                  ///< false for a pair that was already touching
    std::vector<ContactPoint> contacts;  ///< as seen from a: normals point from b towards a
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    // Exact sphere-box contacts, instead of the default convex solver's iterative ones: cheaper, and
    // they carry no lean on flat faces.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Registered> colliders;  // registration order
    std::vector<Rigidbody*> bodies;
    std::vector<std::unique_ptr<BodyEntry>> entries;
    bool structureDirty = false;
    uint32_t nextId = 1;
    std::vector<uint64_t> touching;                // sorted keys of the pairs in contact in the last step
    std::map<uint64_t, PendingEvent> stepTouching;  // pairs in contact so far in this step

    Impl() {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.setGravity(btVector3(0, kDefaultGravity, 0));
        // Static colliders are refreshed by hand when they move, not every step.
        world.setForceUpdateAllAabbs(false);
        world.afterNarrowPhase = [this] { Observe(); };
    }
    ~Impl() {
        for (auto& e : entries) RemoveFromWorld(*e);
    }

    void RemoveFromWorld(BodyEntry& e) {
        if (!e.object) return;
        if (auto* body = btRigidBody::upcast(e.object.get())) world.removeRigidBody(body);
        else world.removeCollisionObject(e.object.get());
    }

    Rigidbody* BodyOf(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
                if (std::find(bodies.begin(), bodies.end(), b) != bodies.end()) return b;
        return nullptr;
    }

    // Whether the entry must be rebuilt: a collider's shape, scale or trigger flag, or the body's settings
    // changed. `firstPose` is the world pose of the first member's transform.
    static bool Outdated(const BodyEntry& e, const Pose& firstPose) {
        for (size_t i = 0; i < e.members.size(); ++i) {
            const BodyMember& m = e.members[i];
            const Vec3 scale = i == 0 ? firstPose.scale : WorldPose(m.collider->transform()).scale;
            if (m.collider->Shape() != m.shape || scale != m.scale ||
                m.collider->isTrigger != (e.kind == BodyKind::Trigger))
                return true;
        }
        if (const Rigidbody* rb = e.rigidbody)
            return rb->isKinematic != e.builtKinematic || rb->mass != e.builtMass || rb->useGravity != e.builtGravity;
        return false;
    }

    void Build(BodyEntry& e) {
        RemoveFromWorld(e);
        e.object.reset();
        e.shapes.clear();
        e.compound = nullptr;

        for (BodyMember& m : e.members) {
            m.shape = m.collider->Shape();
            m.scale = WorldPose(m.collider->transform()).scale;
            e.shapes.push_back(MakeShape(m.shape, m.scale));
            m.btShape = e.shapes.back().get();
        }

        if (!e.rigidbody) {
            const Pose pose = WorldPose(e.members[0].collider->transform());
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.members[0].btShape);
            e.object->setWorldTransform(ShapeFrame(pose, e.members[0].shape));
            const bool trigger = e.kind == BodyKind::Trigger;
            e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            e.object->setUserPointer(&e);
            // Asleep, so the step skips its bounds; SyncBodies refreshes them when it moves.
            e.object->setActivationState(ISLAND_SLEEPING);
            e.syncedPosition = pose.position;
            e.syncedRotation = pose.rotation;
            world.addCollisionObject(e.object.get(), trigger ? kGroupTrigger : kGroupStatic,
                                     trigger ? kMaskTrigger : kMaskStatic);
            return;
        }

        Rigidbody& rb = *e.rigidbody;
        const Pose bodyPose = WorldPose(rb.transform());
        const btTransform bodyFrame = ToBt(bodyPose.position, bodyPose.rotation);
        btCollisionShape* shape = e.members[0].btShape;
        const BodyMember& only = e.members[0];
        if (e.members.size() > 1 || &only.collider->gameObject() != &rb.gameObject() ||
            only.shape.center != Vec3{}) {
            auto compound = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/false);
            for (const BodyMember& m : e.members) {
                const btTransform frame = ShapeFrame(WorldPose(m.collider->transform()), m.shape);
                compound->addChildShape(bodyFrame.inverse() * frame, m.btShape);
            }
            e.compound = compound.get();
            shape = compound.get();
            e.shapes.push_back(std::move(compound));
        }

        e.builtKinematic = rb.isKinematic;
        e.builtMass = rb.mass;
        e.builtGravity = rb.useGravity;
        const btScalar mass = rb.isKinematic ? 0 : std::max(rb.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(bodyFrame);
        body->setInterpolationWorldTransform(bodyFrame);
        body->setUserPointer(&e);
        if (rb.isKinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setLinearVelocity(ToBt(rb.linearVelocity));
            body->setAngularVelocity(ToBt(rb.spin));
        }
        e.syncedPosition = bodyPose.position;
        e.syncedRotation = bodyPose.rotation;
        btRigidBody* raw = body.get();
        e.object = std::move(body);
        world.addRigidBody(raw, rb.isKinematic ? kGroupKinematic : kGroupDynamic,
                           rb.isKinematic ? kMaskKinematic : kMaskDynamic);
        // After adding: the world puts mass-less (kinematic) bodies to sleep, and they must stay awake.
        raw->setActivationState(DISABLE_DEACTIVATION);
        if (!rb.useGravity && !rb.isKinematic) raw->setGravity(btVector3(0, 0, 0));
    }

    // Regroups colliders into entries after registrations changed; unchanged entries are kept as they are.
    void SyncStructure() {
        if (!structureDirty) return;
        structureDirty = false;
        std::erase_if(colliders, [](const Registered& r) { return r.collider == nullptr; });

        struct Group {
            BodyKind kind;
            Rigidbody* rigidbody;
            std::vector<BodyMember> members;
        };
        std::vector<Group> groups;
        std::unordered_map<const void*, size_t> groupOf;
        for (const Registered& r : colliders) {
            Rigidbody* rb = r.collider->isTrigger ? nullptr : BodyOf(*r.collider);
            const void* key = rb ? static_cast<const void*>(rb) : r.collider;
            auto [it, added] = groupOf.try_emplace(key, groups.size());
            if (added) {
                const BodyKind kind = r.collider->isTrigger ? BodyKind::Trigger
                                      : !rb                 ? BodyKind::Static
                                      : rb->isKinematic     ? BodyKind::Kinematic
                                                            : BodyKind::Dynamic;
                groups.push_back({kind, rb, {}});
            }
            BodyMember& m = groups[it->second].members.emplace_back();
            m.collider = r.collider;
            m.id = r.id;
        }

        auto sameMembers = [](const BodyEntry& e, const Group& g) {
            if (e.kind != g.kind || e.rigidbody != g.rigidbody || e.members.size() != g.members.size()) return false;
            for (size_t i = 0; i < g.members.size(); ++i)
                if (e.members[i].id != g.members[i].id) return false;
            return true;
        };
        std::unordered_map<const void*, BodyEntry*> entryOf;
        for (auto& e : entries) {
            e->keep = false;
            entryOf[e->rigidbody ? static_cast<const void*>(e->rigidbody) : e->members[0].collider] = e.get();
        }
        std::vector<std::unique_ptr<BodyEntry>> built;
        for (Group& g : groups) {
            const void* key = g.rigidbody ? static_cast<const void*>(g.rigidbody) : g.members[0].collider;
            if (auto it = entryOf.find(key); it != entryOf.end() && sameMembers(*it->second, g)) {
                it->second->keep = true;
                continue;
            }
            auto e = std::make_unique<BodyEntry>();
            e->kind = g.kind;
            e->rigidbody = g.rigidbody;
            e->members = std::move(g.members);
            built.push_back(std::move(e));
        }
        std::erase_if(entries, [&](std::unique_ptr<BodyEntry>& e) {
            if (e->keep) return false;
            RemoveFromWorld(*e);
            return true;
        });
        for (auto& e : built) {
            Build(*e);
            entries.push_back(std::move(e));
        }
    }

    // Pushes poses, settings and velocities to Bullet.
    void SyncBodies() {
        SyncStructure();
        for (auto& ptr : entries) {
            BodyEntry& e = *ptr;
            const Transform& first = e.members[0].collider->transform();
            const Pose firstPose = WorldPose(first);
            if (Outdated(e, firstPose)) {
                Build(e);
                continue;
            }
            if (!e.rigidbody) {
                const Pose& pose = firstPose;
                if (pose.position == e.syncedPosition && pose.rotation == e.syncedRotation) continue;
                e.object->setWorldTransform(ShapeFrame(pose, e.members[0].shape));
                world.updateSingleAabb(e.object.get());
                e.syncedPosition = pose.position;
                e.syncedRotation = pose.rotation;
                continue;
            }
            auto* body = static_cast<btRigidBody*>(e.object.get());
            const Transform& own = e.rigidbody->transform();
            const Pose pose = &own == &first ? firstPose : WorldPose(own);
            if (e.kind == BodyKind::Kinematic) {
                // Bullet turns the change of pose over the step into the velocity that pushes others.
                body->setWorldTransform(ToBt(pose.position, pose.rotation));
            } else {
                if (pose.position != e.syncedPosition || pose.rotation != e.syncedRotation) {
                    const btTransform frame = ToBt(pose.position, pose.rotation);
                    body->setWorldTransform(frame);
                    body->setInterpolationWorldTransform(frame);
                }
                body->setLinearVelocity(ToBt(e.rigidbody->linearVelocity));
                body->setAngularVelocity(ToBt(e.rigidbody->spin));
            }
            e.syncedPosition = pose.position;
            e.syncedRotation = pose.rotation;
        }
    }

    void WriteBack() {
        for (auto& ptr : entries) {
            BodyEntry& e = *ptr;
            if (e.kind != BodyKind::Dynamic) continue;
            auto* body = static_cast<btRigidBody*>(e.object.get());
            Transform& t = e.rigidbody->transform();
            const btTransform& frame = body->getWorldTransform();
            t.SetPosition(FromBt(frame.getOrigin()));
            t.SetRotation(FromBt(frame.getRotation()));
            const Pose pose = WorldPose(t);
            e.syncedPosition = pose.position;
            e.syncedRotation = pose.rotation;
            e.rigidbody->linearVelocity = FromBt(body->getLinearVelocity());
            e.rigidbody->spin = FromBt(body->getAngularVelocity());
        }
    }

    // Looks at the manifolds of one narrow phase. A step has two: Bullet's own before the solver (where
    // a kinematic body already stands at its new pose) and ours on the final poses.
    void Observe() {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const BodyEntry* e0 = BodyEntry::Of(m->getBody0());
            const BodyEntry* e1 = BodyEntry::Of(m->getBody1());
            const BodyMember& m0 = e0->MemberAt(m->getContactPoint(0).m_index0);
            const BodyMember& m1 = e1->MemberAt(m->getContactPoint(0).m_index1);
            const uint64_t key = PairKey(m0.id, m1.id);
            if (stepTouching.count(key)) continue;
            const bool wasTouching = std::binary_search(touching.begin(), touching.end(), key);
            btScalar closest = m->getContactPoint(0).getDistance();
            for (int p = 1; p < points; ++p) closest = std::min(closest, m->getContactPoint(p).getDistance());
            const bool trigger = e0->kind == BodyKind::Trigger || e1->kind == BodyKind::Trigger;
            const bool touches = closest <= (trigger ? btScalar(0) : kTouchSlop);
            if (!wasTouching && !touches) continue;
            PendingEvent& ev = stepTouching[key];
            if (wasTouching) continue;

            // Side a is the collider registered first; Bullet's normal points from body 1 to body 0.
            const bool zeroIsA = m0.id < m1.id;
            ev.a = Ref<Collider>(zeroIsA ? m0.collider : m1.collider);
            ev.b = Ref<Collider>(zeroIsA ? m1.collider : m0.collider);
            ev.trigger = trigger;
            ev.begun = true;
            if (trigger) continue;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kTouchSlop) continue;
                const Vec3 point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
                const Vec3 normal = FromBt(pt.m_normalWorldOnB);
                ev.contacts.push_back({point, zeroIsA ? normal : -normal});
            }
        }
    }

    // The pairs that touched in this step and not in the previous one, in key order.
    std::vector<PendingEvent> TakeBegun() {
        touching.clear();
        std::vector<PendingEvent> out;
        for (auto& [key, ev] : stepTouching) {  // std::map: key order
            touching.push_back(key);
            if (ev.begun) out.push_back(std::move(ev));
        }
        stepTouching.clear();
        return out;
    }
};

namespace {

// The object an event about this collider goes to: its body's, or its own when it has none.
GameObject& EventObject(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->gameObject() : c.gameObject();
}

template <class F> void Deliver(World& world, GameObject& target, const char* callback, F&& call) {
    if (!target.activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : target.GetComponents<Behaviour>()) receivers.emplace_back(b);
    for (const Ref<Behaviour>& r : receivers)
        if (Behaviour* b = r.Get(); b && b->gameObject().activeInHierarchy())
            world.Guard(&target, callback, [&] { call(*b); });
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts, bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
    c.gameObject = &c.transform->gameObject();
    const Rigidbody* mine = self.attachedRigidbody();
    c.relativeVelocity = (c.rigidbody ? c.rigidbody->velocity() : Vec3{}) - (mine ? mine->velocity() : Vec3{});
    c.contacts = contacts;
    if (flip)
        for (ContactPoint& p : c.contacts) p.normal = -p.normal;
    return c;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return FromBt(impl->world.getGravity()); }
void PhysicsWorld::SetGravity(Vec3 g) { impl->world.setGravity(ToBt(g)); }

void PhysicsWorld::SyncTransforms() { impl->SyncBodies(); }

void PhysicsWorld::OnFixedStep(World& world) {
    impl->SyncBodies();
    impl->world.stepSimulation(Time::kFixedDeltaTime, 0);
    impl->WriteBack();
    impl->world.performDiscreteCollisionDetection();
    const std::vector<PendingEvent> events = impl->TakeBegun();

    for (const PendingEvent& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? ev.a : ev.b).Get();
            Collider* other = (side == 0 ? ev.b : ev.a).Get();
            if (!self || !other) break;
            GameObject& target = EventObject(*self);
            if (ev.trigger) {
                Deliver(world, target, "OnTriggerEnter", [&](Behaviour& b) { b.OnTriggerEnter(*other); });
            } else {
                const Collision collision = MakeCollision(*self, *other, ev.contacts, side == 1);
                Deliver(world, target, "OnCollisionEnter", [&](Behaviour& b) { b.OnCollisionEnter(collision); });
            }
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    impl->SyncStructure();
    const Vec3 dir = ray.direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    RayCollector collector;
    collector.hitTriggers = hitTriggers;
    impl->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * maxDistance), collector);
    if (collector.hits.empty()) return std::nullopt;
    const auto& h = collector.hits.front();
    const BodyEntry& e = *BodyEntry::Of(h.object);
    Collider* c = e.MemberAt(h.child).collider;
    RaycastHit hit;
    hit.collider = c;
    hit.rigidbody = e.rigidbody;
    hit.transform = e.rigidbody ? &e.rigidbody->transform() : &c->transform();
    hit.distance = h.fraction * maxDistance;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = FromBt(h.normal).Normalized();
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> out;
    impl->SyncStructure();
    const Vec3 dir = ray.direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return out;
    RayCollector collector;
    collector.all = true;
    collector.hitTriggers = hitTriggers;
    impl->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * maxDistance), collector);
    std::vector<std::pair<uint32_t, RaycastHit>> hits;
    for (const auto& h : collector.hits) {
        const BodyEntry& e = *BodyEntry::Of(h.object);
        const BodyMember& m = e.MemberAt(h.child);
        RaycastHit hit;
        hit.collider = m.collider;
        hit.rigidbody = e.rigidbody;
        hit.transform = e.rigidbody ? &e.rigidbody->transform() : &m.collider->transform();
        hit.distance = h.fraction * maxDistance;
        hit.point = ray.origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        hits.emplace_back(m.id, hit);
    }
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
    });
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
    for (Collider* c : object.GetComponents<Collider>()) Remove(*c);
    for (Rigidbody* b : object.GetComponents<Rigidbody>()) Remove(*b);
}

void PhysicsWorld::Add(Collider& collider) {
    for (const Registered& r : impl->colliders)
        if (r.collider == &collider) return;
    impl->colliders.push_back({&collider, impl->nextId++});
    impl->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    for (Registered& r : impl->colliders)
        if (r.collider == &collider) {
            r.collider = nullptr;
            impl->structureDirty = true;
        }
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::find(impl->bodies.begin(), impl->bodies.end(), &body) != impl->bodies.end()) return;
    impl->bodies.push_back(&body);
    impl->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (std::erase(impl->bodies, &body) > 0) impl->structureDirty = true;
}

}  // namespace engine
