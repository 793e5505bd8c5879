/*
 * Finds the nearest hit of a ray, with direct tests for boxes and spheres, recursion for compounds
 * and Bullet's own test for other shapes. The RayQuery carries the ray, the filter and the best
 * hit so far; its fraction runs from 0 at the start to 1 at the end and shrinks with each closer
 * hit. castRay resets the query and walks the broadphase trees, passing each leaf through the
 * filter to the shape test. castRayAt tests a single object, and objectsInBox collects candidates
 * by their bounds.
 */
#include "engine/physics/PhysicsInternal.h"

#include <cmath>

namespace engine::detail {

namespace {

// Ray against an axis-aligned box centered at the origin: the entry fraction and face normal.
bool rayBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar maxT, btScalar& t, btVector3& n) {
    // Clips the ray against the three pairs of faces and keeps the latest entry and earliest exit.
    // From (0, 0, -5) along (0, 0, 10) against half extents of 1, z gives entry 0.4 and exit 0.6,
    // so t is 0.4 and the normal (0, 0, -1).
    btScalar tNear = -BT_LARGE_FLOAT;
    btScalar tFar = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces cannot cross them: it misses if it starts outside them,
        // and otherwise the axis sets no limit. This also avoids dividing by almost zero.
        if (std::abs(d[a]) < btScalar(1e-12)) {
            if (p[a] < -half[a] || p[a] > half[a]) {
                return false;
            }
            continue;
        }
        const btScalar inv = btScalar(1) / d[a];
        btScalar t0 = (-half[a] - p[a]) * inv;
        btScalar t1 = (half[a] - p[a]) * inv;
        btScalar s = -1;  // the face entered first is the -a face when moving in +a
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = a;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        // Leaving one pair of faces before entering another means the ray passes the box by.
        if (tNear > tFar) {
            return false;
        }
    }
    // Starting inside sees no face from behind.
    if (axis < 0 || tNear < 0 || tNear > maxT) {
        return false;
    }
    t = tNear;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves |p + t d| = r for the smaller root, with d not normalized so that t is the ray's
// fraction. For p (0, 0, -5), d (0, 0, 10) and r 1: a is 100, b is -50, c is 24, disc is 100, and
// the hit is at 0.4.
bool raySphere(const btVector3& p, const btVector3& d, btScalar r, btScalar maxT, btScalar& t, btVector3& n) {
    const btScalar a = d.dot(d);
    const btScalar b = p.dot(d);
    const btScalar c = p.dot(p) - r * r;
    if (c < 0) {
        return false;  // inside
    }
    const btScalar disc = b * b - a * c;
    if (disc < 0 || a <= 0) {
        return false;
    }
    const btScalar hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > maxT) {
        return false;
    }
    t = hit;
    n = (p + d * hit).normalized();
    return true;
}

// Tests one shape at a world pose; true and the fraction when it is hit closer than `best`.
bool testShape(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject& object, const RayQuery& q,
               btScalar best, btScalar& fraction, btVector3& normal, int& child) {
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
        // The ray is taken into the shape's own space, where the box or sphere sits at the origin.
        // Turning and moving keep proportions, so the fraction found there holds in the world, and
        // only the normal has to be turned back.
        const btTransform inv = pose.inverse();
        const btVector3 p = inv * q.from;
        const btVector3 d = inv.getBasis() * (q.to - q.from);
        btScalar t = 0;
        btVector3 n;
        const bool hit = type == BOX_SHAPE_PROXYTYPE
                             ? rayBox(p, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), best, t, n)
                             : raySphere(p, d, static_cast<const btSphereShape*>(shape)->getRadius(), best, t, n);
        if (!hit) {
            return false;
        }
        fraction = t;
        normal = pose.getBasis() * n;
        return true;
    }
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool any = false;
        for (int k = 0; k < compound->getNumChildShapes(); ++k) {
            btScalar f = 0;
            btVector3 n;
            int unused = -1;
            if (testShape(compound->getChildShape(k), pose * compound->getChildTransform(k), object, q, best, f, n, unused)) {
                // Each hit lowers the limit for the children that follow: after hits at 0.6 and
                // 0.4, a third child at 0.5 is turned down. The index kept is that of the
                // outermost compound's child.
                best = f;
                fraction = f;
                normal = n;
                child = k;
                any = true;
            }
        }
        return any;
    }
    btCollisionWorld::ClosestRayResultCallback exact(q.from, q.to);
    // Starting from the best fraction lets Bullet drop farther hits early. The child index stays
    // untouched on this path.
    exact.m_closestHitFraction = best;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), q.from),
                                    btTransform(btQuaternion::getIdentity(), q.to), const_cast<btCollisionObject*>(&object),
                                    shape, pose, exact);
    if (!exact.hasHit() || exact.m_closestHitFraction >= best) {
        return false;
    }
    fraction = exact.m_closestHitFraction;
    normal = exact.m_hitNormalWorld;
    return true;
}

// Prepares the inverse direction, signs and length for the tree walk and tests each object whose
// bounds the ray meets. The length must not be zero, since the direction is divided by it; castRay
// turns such rays away beforehand.
struct BroadphaseRay : btBroadphaseRayCallback {
    explicit BroadphaseRay(RayQuery& query) : q(query) {
        btVector3 dir = q.to - q.from;
        m_lambda_max = dir.length();
        dir /= m_lambda_max;
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] = dir[a] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0 ? 1 : 0;
        }
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!q.accept(*object)) {
            return true;
        }
        btScalar f = 0;
        btVector3 n;
        int child = -1;
        // Leaves do not come sorted by distance, so the current best fraction is passed in and
        // only a hit within it replaces the stored one.
        if (testShape(object->getCollisionShape(), object->getWorldTransform(), *object, q, q.fraction, f, n, child)) {
            q.object = object;
            q.fraction = f;
            q.normal = n.normalized();
            q.child = child;
        }
        return true;
    }
    RayQuery& q;
};

struct BoxVisitor : btDbvt::ICollide {
    explicit BoxVisitor(std::vector<const btCollisionObject*>& o) : out(o) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override {
        out.push_back(static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject));
    }
    std::vector<const btCollisionObject*>& out;
};

// Adapts the tree's leaf callback to BroadphaseRay, so both ways of walking the broadphase share
// one filter and hit test.
struct LeafVisitor : btDbvt::ICollide {
    explicit LeafVisitor(BroadphaseRay& r) : ray(r) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override { ray.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
    BroadphaseRay& ray;
};

}  // namespace

// Does not reset the query or ask its filter: the caller sets the fraction that a hit has to beat,
// and on a miss the query keeps what it had.
void castRayAt(const btCollisionObject& object, RayQuery& query) {
    btScalar f = 0;
    btVector3 n;
    int child = -1;
    if (testShape(object.getCollisionShape(), object.getWorldTransform(), object, query, query.fraction, f, n, child)) {
        query.object = &object;
        query.fraction = f;
        query.normal = n.normalized();
        query.child = child;
    }
}

void objectsInBox(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                  std::vector<const btCollisionObject*>& out) {
    out.clear();
    auto* dbvt = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    // Without the tree broadphase every object is returned, so callers must treat the result as
    // candidates and not as proven overlaps.
    if (dbvt == nullptr) {
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            out.push_back(world.getCollisionObjectArray()[i]);
        }
        return;
    }
    // Kept per thread between calls, so its memory is reused and threads do not share it.
    static thread_local btAlignedObjectArray<const btDbvtNode*> stack;
    BoxVisitor visitor(out);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    // The broadphase keeps moving and resting objects in separate trees, so both are searched.
    for (btDbvt& tree : dbvt->m_sets) {
        if (tree.m_root != nullptr) {
            tree.collideTVNoStackAlloc(tree.m_root, box, stack, visitor);
        }
    }
}

void castRay(btCollisionWorld& world, RayQuery& query) {
    // A null object after the call means a miss; fraction 1 stands for the ray's far end.
    query.object = nullptr;
    query.fraction = 1;
    query.child = -1;
    if ((query.to - query.from).length2() <= btScalar(1e-12)) {
        return;
    }
    BroadphaseRay callback(query);
    auto* dbvt = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    if (dbvt == nullptr) {
        world.getBroadphase()->rayTest(query.from, query.to, callback);
        return;
    }
    // The broadphase's own ray test allocates a fresh stack for every ray in a thread-safe
    // build; wheels cast eight rays a step, so they walk the trees with a stack that stays.
    static thread_local btAlignedObjectArray<const btDbvtNode*> stack;
    LeafVisitor visitor(callback);
    // Zero extents leave the tree's boxes at their own size, as a ray has no thickness.
    const btVector3 zero(0, 0, 0);
    for (btDbvt& tree : dbvt->m_sets) {
        tree.rayTestInternal(tree.m_root, query.from, query.to, callback.m_rayDirectionInverse, callback.m_signs,
                             callback.m_lambda_max, zero, zero, stack, visitor);
    }
}

}  // namespace engine::detail
