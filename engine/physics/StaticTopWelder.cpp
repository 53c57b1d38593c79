/*
 * Flattens the contacts between dynamic spheres and the level tops of static boxes, so that
 * coplanar boxes act as one floor. Weld first collects the sphere-on-box manifolds together with
 * each box's top, then sorts them so that all contacts of one sphere stand side by side. Each
 * group is then judged as a whole: a contact may be rewritten because a neighbouring box in the
 * group lies under the sphere's centre. The manifolds are changed in place, so this has to run
 * after contacts are found and before they are solved.
 */
#include "engine/physics/StaticTopWelder.h"

#include <algorithm>
#include <cmath>
#include "engine/physics/BodyEntry.h"

namespace engine {
namespace {

// How far from level a box axis may lean and still count as vertical (about 0.8 degrees).
constexpr btScalar kVerticalCos = btScalar(0.9999);
// Tops closer than this in height are one plane; a point this close to a top lies on it.
constexpr btScalar kPlaneTolerance = btScalar(1e-3);
// Slack of the footprint test, so a centre right above a seam counts as over both boxes.
constexpr btScalar kFootprintSlack = btScalar(1e-4);

using Top = StaticTopWelder::Top;

// The y part of a basis column is the cosine between that box axis and world up. Its absolute
// value is used, so a box lying on its side or upside down has a top too. A box centred at y = 2
// with a half extent of 0.5 along the upright axis gets height 2.5. A tilted box returns the
// default, whose `flat` is false.
Top TopOf(const btCollisionObject& box) {
    const btMatrix3x3& basis = box.getWorldTransform().getBasis();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar up = basis.getColumn(axis).y();
        if (std::abs(up) >= kVerticalCos)
            return {true, box.getWorldTransform().getOrigin().y() + half[axis] * std::abs(up), axis};
    }
    return {};
}

// Tests the centre in the box's own space, so a box turned about the vertical needs no special
// case. The up axis is left out because height is judged elsewhere. `top` must be flat, or its
// upAxis means nothing.
bool OverFootprint(const btCollisionObject& box, const Top& top, const btVector3& centre) {
    const btVector3 local = box.getWorldTransform().invXform(centre);
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    for (int axis = 0; axis < 3; ++axis)
        if (axis != top.upAxis && std::abs(local[axis]) > half[axis] + kFootprintSlack) return false;
    return true;
}

bool IsSphere(const BodyEntry& e, int child) {
    return e.kind == BodyKind::Dynamic && e.MemberAt(child).shape.kind == ColliderShape::Kind::Sphere;
}

bool IsStaticBox(const BodyEntry& e) {
    return e.kind == BodyKind::Static && e.members[0].shape.kind == ColliderShape::Kind::Box;
}

// A lone sphere sits at the body's origin; in a compound, the child's offset has to be carried
// through the body's pose.
btVector3 SphereCentre(const BodyEntry& e, int child) {
    const btTransform& body = e.object->getWorldTransform();
    if (!e.compound) return body.getOrigin();
    return body * e.compound->getChildTransform(child).getOrigin();
}

// The cast relies on IsSphere having accepted this child.
btScalar SphereRadius(const BodyEntry& e, int child) {
    return static_cast<const btSphereShape*>(e.MemberAt(child).btShape)->getRadius();
}

}  // namespace

void StaticTopWelder::Weld(btDispatcher& dispatcher) {
    contacts.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps manifolds for pairs that are merely near each other; without this check
        // there would be no point 0 to read below.
        if (m->getNumContacts() == 0) continue;
        const BodyEntry* e0 = BodyEntry::Of(m->getBody0());
        const BodyEntry* e1 = BodyEntry::Of(m->getBody1());
        const btManifoldPoint& first = m->getContactPoint(0);
        if (IsSphere(*e0, first.m_index0) && IsStaticBox(*e1))
            contacts.push_back({e0, first.m_index0, m, true, e1, TopOf(*e1->object)});
        else if (IsSphere(*e1, first.m_index1) && IsStaticBox(*e0))
            contacts.push_back({e1, first.m_index1, m, false, e0, TopOf(*e0->object)});
    }
    if (contacts.empty()) return;
    // The order serves only to group equal sphere and child pairs. It cannot change the result, as
    // tops are stored before any rewriting and the new values come from poses, not from other
    // contacts.
    std::sort(contacts.begin(), contacts.end(), [](const SphereContact& a, const SphereContact& b) {
        return a.sphere != b.sphere ? a.sphere < b.sphere : a.child < b.child;
    });

    for (size_t begin = 0; begin < contacts.size();) {
        size_t end = begin + 1;
        while (end < contacts.size() && contacts[end].sphere == contacts[begin].sphere &&
               contacts[end].child == contacts[begin].child)
            ++end;
        const BodyEntry& sphere = *contacts[begin].sphere;
        const int child = contacts[begin].child;
        const btVector3 centre = SphereCentre(sphere, child);
        const btScalar radius = SphereRadius(sphere, child);

        for (size_t i = begin; i < end; ++i) {
            const SphereContact& touch = contacts[i];
            const btCollisionObject& box = *touch.box->object;
            const Top& top = touch.top;
            // A centre at or below the top means the sphere is meeting the box from the side, and
            // that contact must keep pushing sideways.
            if (!top.flat || centre.y() <= top.height) continue;
            // Tops at 1.0 and 1.0005 count as one plane, tops at 1.0 and 1.002 do not. Only boxes
            // this sphere is touching can lend support.
            const bool supported = OverFootprint(box, top, centre) ||
                std::any_of(contacts.begin() + static_cast<std::ptrdiff_t>(begin),
                            contacts.begin() + static_cast<std::ptrdiff_t>(end), [&](const SphereContact& other) {
                    const Top& t = other.top;
                    return t.flat && std::abs(t.height - top.height) <= kPlaneTolerance &&
                           OverFootprint(*other.box->object, t, centre);
                });
            if (!supported) continue;
            // Points on the top face or on the rounding of its rim, which the box's margin makes.
            const btScalar rim = box.getCollisionShape()->getMargin() + kPlaneTolerance;

            const btVector3 onBox(centre.x(), top.height, centre.z());
            const btVector3 onSphere(centre.x(), centre.y() - radius, centre.z());
            const btTransform& sphereTransform = sphere.object->getWorldTransform();
            const btTransform& boxTransform = box.getWorldTransform();
            btPersistentManifold& m = *touch.manifold;
            for (int p = 0; p < m.getNumContacts(); ++p) {
                btManifoldPoint& pt = m.getContactPoint(p);
                const btVector3& boxPoint = touch.sphereIsBody0 ? pt.m_positionWorldOnB : pt.m_positionWorldOnA;
                // With a margin of 0.04 and a top at 1.0, points from 0.959 to 1.001 are
                // rewritten; lower ones lie on a side face and stay.
                if (boxPoint.y() < top.height - rim || boxPoint.y() > top.height + kPlaneTolerance) continue;
                // Negative means penetration: a centre at 1.48 with radius 0.5 over a top at 1.0
                // gives -0.02.
                pt.m_distance1 = centre.y() - radius - top.height;
                // Bullet's normal points from body B towards body A, so it is up when the sphere
                // is A and down when the box is. The local points must change too, because Bullet
                // recomputes the world positions from them when it refreshes a manifold.
                if (touch.sphereIsBody0) {
                    pt.m_normalWorldOnB = btVector3(0, 1, 0);
                    pt.m_positionWorldOnA = onSphere;
                    pt.m_positionWorldOnB = onBox;
                    pt.m_localPointA = sphereTransform.invXform(onSphere);
                    pt.m_localPointB = boxTransform.invXform(onBox);
                } else {
                    pt.m_normalWorldOnB = btVector3(0, -1, 0);
                    pt.m_positionWorldOnA = onBox;
                    pt.m_positionWorldOnB = onSphere;
                    pt.m_localPointA = boxTransform.invXform(onBox);
                    pt.m_localPointB = sphereTransform.invXform(onSphere);
                }
            }
        }
        begin = end;
    }
}

}  // namespace engine
