// PhysicsWorld: the scene's Bullet world; steps bodies, keeps them in step with their transforms
// and delivers trigger and collision events.
#pragma once

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

struct RaycastHit {
    glm::vec3 point{0.0f};   // m, world
    glm::vec3 normal{0.0f};  // unit, world, facing the ray
    float distance = 0.0f;   // m from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr for static geometry
};

struct RaycastFilter {
    bool hitTriggers = false;           // triggers are skipped unless this is set
    const Rigidbody* ignore = nullptr;  // a body the ray passes through (the camera's own car)
};

// Reached as scene.system<PhysicsWorld>(). Each fixed step of 0.02 s runs `substeps` Bullet steps,
// then writes the bodies' poses back and delivers contact events once:
//  - exits owed by colliders switched off since the last step;
//  - then, for each pair of colliders of which at least one belongs to a Rigidbody, in creation
//    order: onTriggerExit for trigger overlaps that ended, onTriggerEnter for new ones,
//    onTriggerStay for those that go on (from the step after the enter), onCollisionEnter for
//    solid contacts that began, onCollisionStay for those that go on.
// A pair touches when it touched in any substep of the step. Events go to the enabled components
// of the collider's object and, when the collider sits below its body's object, of that object
// too. A body meets a trigger as one: the car's chassis pieces enter a volume once.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // SceneSystem hooks: the physics step with its events; leftover exits; a dying object.
    void fixedStep(Scene& scene, double dt) override;
    void endFrame(Scene& scene) override;
    void objectDestroyed(Object& object) override;

    // m/s², default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);
    // Bullet steps per fixed step, 1..8 (2: 0.01 s steps, stable cars at speed).
    int substeps() const { return substeps_; }
    void setSubsteps(int substeps);

    // The closest hit along a ray within maxDistance, m.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      const RaycastFilter& filter = {});
    // The first hit of a sphere of `radius` m swept from `origin` along `direction` within
    // maxDistance, m (distance: how far its center got before it touched).
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance, const RaycastFilter& filter = {});

    // Brings Bullet up to date with the scene (new or changed colliders, teleports). The step and
    // queries do it themselves.
    void sync();

    // Threads a sync may make the first shapes of mesh colliders on (a scene's first sync builds
    // every road piece's tree and edge map), each shape the same as made alone; 0 (the default):
    // one per CPU the process may use, 1: one after another on the calling thread.
    void setShapeThreads(unsigned threads) { shapeThreads_ = threads; }

    // Fixed steps run so far.
    std::uint64_t stepCount() const { return stepCount_; }
    // Bullet objects in the world (bodies and standalone colliders), for tests and the benchmark.
    int objectCount() const;
    // Standalone colliders moved in the broadphase by sync() so far (a pose that changed since the
    // last sync), for tests and the benchmark.
    std::uint64_t boundsPushed() const { return boundsPushed_; }

private:
    // Only the physics components register themselves, as they are switched on and off; game
    // code reaches the world through its queries and the components' own settings.
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;

    // Registration (PhysicsWorld.cpp).
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void colliderChanged(Collider& collider);
    void rigidbodyChanged(Rigidbody& body);
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

    struct PairKey {
        std::uint64_t a = 0;  // creation index of the lower side's body or standalone collider
        std::uint64_t b = 0;
        bool trigger = false;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Collider* a = nullptr;  // representative collider of side a
        Collider* b = nullptr;
    };
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<ContactPoint> contacts;  // seen from side a: normals point towards a
        glm::vec3 relativeVelocity{0.0f};    // b's minus a's, before the substep that met them
    };
    struct Exit {
        Collider* a = nullptr;
        Collider* b = nullptr;
    };

    // Building Bullet objects (BodyBuilder.cpp).
    void resolveAttachments();
    void rebuildBody(Rigidbody& body);
    void rebuildStandalone(Collider& collider);
    void makeFirstShapesSideBySide();
    void rebuildVehicle(Rigidbody& body);
    void removeStandalone(Collider& collider);
    void removeBodyFromWorld(Rigidbody& body);
    // Per step (PhysicsWorld.cpp).
    void followTransforms();
    void moveStandalone(Collider& collider);
    void writeBack();
    void pushForces();
    void moveKinematics(float fraction);
    // Contacts and events (ContactEvents.cpp).
    void gatherContacts();
    void deliverEvents();
    void flushExits();
    void endPairsOf(const Collider* collider, const Rigidbody* body);
    void deliverTrigger(int kind, Collider& self, Collider& other);
    void deliverCollision(bool stays, Collider& self, const Collision& collision);
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
    static std::uint64_t idOf(const btCollisionObject* object);
    static bool hasBody(const btCollisionObject* object);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    int substeps_ = 2;
    unsigned shapeThreads_ = 0;
    std::uint64_t stepCount_ = 0;
    std::uint64_t boundsPushed_ = 0;

    std::vector<Collider*> colliders_;  // switched on, in registration order
    std::vector<Rigidbody*> bodies_;
    std::vector<WheelCollider*> wheels_;
    bool attachmentsDirty_ = false;

    std::map<PairKey, Pair> pairs_;
    std::map<PairKey, Touch> touched_;  // pairs touching in the current step
    std::vector<Exit> pendingExits_;
    bool delivering_ = false;
};

}  // namespace engine
