// PhysicsWorld's contacts and events: the pairs that touched in a step, and the trigger and
// collision hooks they owe the game's components.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

using detail::toGlm;

// Runs the hook on the object's active and enabled components. The list is indexed afresh and its
// size checked on each pass, because a hook may grow or shrink it while the loop runs.
template <typename Hook>
void callEnabled(Object& object, Hook&& hook) {
    // Hooks may add components; the ones added now wait for the next event.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) {
            hook(*c);
        }
    }
}

}  // namespace

// ---- contacts and events ------------------------------------------------------------------

std::uint64_t PhysicsWorld::idOf(const btCollisionObject* object) {
    auto* c = static_cast<Component*>(object->getUserPointer());
    return c->creationIndex();
}

// A standalone collider can still belong to a body: a trigger, for one, rides along without
// joining the compound, so its attached body decides.
bool PhysicsWorld::hasBody(const btCollisionObject* object) {
    if (object->getUserIndex() == detail::kProxyBody) {
        return true;
    }
    return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody() != nullptr;
}

// For a body, the contact's child index picks the compound's child shape, whose user pointer is
// the collider. An index outside the compound falls back to the body's first collider, and a body
// without colliders gives nullptr, which gatherContacts skips.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == detail::kProxyCollider) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
    if (rb->compound_ && childIndex >= 0 && childIndex < rb->compound_->getNumChildShapes()) {
        if (auto* c = static_cast<Collider*>(rb->compound_->getChildShape(childIndex)->getUserPointer())) {
            return c;
        }
    }
    return rb->colliders_.empty() ? nullptr : rb->colliders_.front();
}

// Folds Bullet's manifolds into touched_, one entry per pair of ids and trigger flag. A body
// counts under its own id whichever of its colliders touches, so several manifolds can land in the
// same entry.
void PhysicsWorld::gatherContacts() {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounds overlap, so one without points is a near miss
        // and not a touch.
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0 || (!hasBody(o0) && !hasBody(o1))) {
            continue;
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = colliderOf(o0, first.m_index0);
        Collider* c1 = colliderOf(o1, first.m_index1);
        if (c0 == nullptr || c1 == nullptr) {
            continue;
        }
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        std::uint64_t id0 = idOf(o0);
        std::uint64_t id1 = idOf(o1);
        // The smaller id goes first, so a pair has the same key in whichever order Bullet reports
        // it: ids 9 and 4 become 4 and 9, and the colliders swap with them.
        const bool swap = id1 < id0;
        if (swap) {
            std::swap(id0, id1);
            std::swap(c0, c1);
        }
        Touch& touch = touched_[PairKey{id0, id1, trigger}];
        // The first manifold of a pair names its colliders and sets the velocity; later ones leave
        // both alone.
        if (touch.a == nullptr) {
            touch.a = c0;
            touch.b = c1;
            const Rigidbody* ra = c0->attachedRigidbody();
            const Rigidbody* rb = c1->attachedRigidbody();
            // This is b's velocity minus a's, with a static side counted as zero: a at 10 m/s
            // along x against a wall gives -10.
            touch.relativeVelocity = (rb != nullptr ? rb->velocityBefore_ : glm::vec3(0.0f)) -
                                     (ra != nullptr ? ra->velocityBefore_ : glm::vec3(0.0f));
        }
        if (!trigger && touch.contacts.empty()) {
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Bullet's normal lies on body 1 and points at body 0.
                const glm::vec3 n = toGlm(p.m_normalWorldOnB);
                // The point and normal are stored as side a sees them. Unswapped, a is body 0 and
                // Bullet's normal already points at it; swapped, a is body 1, so the point on B
                // and the reversed normal are taken.
                touch.contacts.push_back(
                    ContactPoint{toGlm(swap ? p.m_positionWorldOnB : p.m_positionWorldOnA), swap ? -n : n, p.getDistance()});
            }
        }
    }
}

// Forgets the open pairs of a collider, a body or both; either argument may be null. Trigger pairs
// queue an exit for flushExits, while solid pairs end silently.
void PhysicsWorld::endPairsOf(const Collider* collider, const Rigidbody* body) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const PairKey& key = it->first;
        bool ends = false;
        if (collider != nullptr) {
            // The ids alone are not enough: when the collider is part of a body, the key may hold
            // the body's id, and only the stored pointers name the collider.
            ends = it->second.a == collider || it->second.b == collider || key.a == collider->creationIndex() ||
                   key.b == collider->creationIndex();
        }
        if (body != nullptr) {
            ends = ends || key.a == body->creationIndex() || key.b == body->creationIndex();
        }
        if (!ends) {
            ++it;
            continue;
        }
        if (key.trigger) {
            pendingExits_.push_back(Exit{it->second.a, it->second.b});
        }
        it = pairs_.erase(it);
    }
}

// Tells one side only, so callers run it twice with the colliders exchanged. Kind 0 is enter, 1 is
// stay and anything else is exit.
void PhysicsWorld::deliverTrigger(int kind, Collider& self, Collider& other) {
    auto send = [&](Object& target) {
        callEnabled(target, [&](Component& c) {
            switch (kind) {
                case 0: c.onTriggerEnter(other); break;
                case 1: c.onTriggerStay(other); break;
                default: c.onTriggerExit(other); break;
            }
        });
    };
    send(self.object());
    // A body on a parent object hears the event too; when it shares the collider's object the
    // check keeps the hooks from running twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb != nullptr && &rb->object() != &self.object()) {
        send(rb->object());
    }
}

void PhysicsWorld::deliverCollision(bool stays, Collider& self, const Collision& collision) {
    auto send = [&](Object& target) {
        callEnabled(target, [&](Component& c) {
            if (stays) {
                c.onCollisionStay(collision);
            } else {
                c.onCollisionEnter(collision);
            }
        });
    };
    send(self.object());
    if (Rigidbody* rb = self.attachedRigidbody(); rb != nullptr && &rb->object() != &self.object()) {
        send(rb->object());
    }
}

void PhysicsWorld::flushExits() {
    // Exit handlers may switch off more colliders; their exits follow in the next round.
    for (int round = 0; round < 16 && !pendingExits_.empty(); ++round) {
        std::vector<Exit> exits;
        // Handlers may queue new exits during the loop, so it walks a local list that they cannot
        // change. Whatever is left after 16 rounds stays queued for the next flush.
        exits.swap(pendingExits_);
        for (const Exit& e : exits) {
            deliverTrigger(2, *e.a, *e.b);
            deliverTrigger(2, *e.b, *e.a);
        }
    }
}

// Compares pairs_, the touches already known, with touched_, those of this step. If A and B were
// known and B and C touch now, A exits, C enters and B stays. The events are listed before any of
// them is delivered, because handlers may change pairs_.
void PhysicsWorld::deliverEvents() {
    flushExits();

    enum class Kind { Exit, Enter, Stay, Collide, CollideStay };
    struct Event {
        Kind kind;
        PairKey key;
        Collider* a;
        Collider* b;
        std::vector<ContactPoint> contacts;
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (touched_.find(it->first) == touched_.end()) {
            // Only triggers have an exit hook, so a solid pair that parts is dropped without an
            // event.
            if (it->first.trigger) {
                events.push_back(Event{Kind::Exit, it->first, it->second.a, it->second.b, {}});
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<Event> later;
    for (auto& [key, touch] : touched_) {
        if (touch.a->world_ != this || touch.b->world_ != this) {
            continue;  // switched off by an exit handler above
        }
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
            // The pair is recorded before any handler runs, so that endPairsOf can find it and
            // queue the exit if a handler switches one side off.
            pairs_.emplace(key, Pair{touch.a, touch.b});
            events.push_back(Event{key.trigger ? Kind::Enter : Kind::Collide, key, touch.a, touch.b, std::move(touch.contacts),
                                   touch.relativeVelocity});
        } else {
            // The colliders stored at the start are used, not those of this step: a body may now
            // touch with another of its colliders, and stay and exit must name the same ones as
            // enter did.
            const Pair& pair = it->second;
            if (key.trigger) {
                later.push_back(Event{Kind::Stay, key, pair.a, pair.b, {}});
            } else {
                later.push_back(Event{Kind::CollideStay, key, pair.a, pair.b, std::move(touch.contacts),
                                      touch.relativeVelocity});
            }
        }
    }
    // Stays go last, after the exits and new contacts of the step.
    events.insert(events.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));

    for (const Event& e : events) {
        // An exit's pair has already been erased, so the lookup below would wrongly drop it.
        if (e.kind != Kind::Exit) {
            // An earlier handler may have switched one side off; its exit is owed instead.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end() || it->second.a != e.a || it->second.b != e.b || e.a->world_ != this ||
                e.b->world_ != this) {
                continue;
            }
        }
        switch (e.kind) {
            case Kind::Exit:
                deliverTrigger(2, *e.a, *e.b);
                deliverTrigger(2, *e.b, *e.a);
                break;
            case Kind::Enter:
                // Both sides hear an enter that began, even when the first one's handler ends
                // it at once: each side's exit then pairs with its enter.
                deliverTrigger(0, *e.a, *e.b);
                deliverTrigger(0, *e.b, *e.a);
                break;
            case Kind::Stay:
                deliverTrigger(1, *e.a, *e.b);
                // The first side's handler may have ended the pair; the second side is then owed
                // an exit, not a stay.
                if (e.b->world_ == this && pairs_.count(e.key) != 0) {
                    deliverTrigger(1, *e.b, *e.a);
                }
                break;
            case Kind::Collide:
            case Kind::CollideStay: {
                const bool stays = e.kind == Kind::CollideStay;
                Rigidbody* ra = e.a->attachedRigidbody();
                Rigidbody* rb = e.b->attachedRigidbody();
                Collision forA{e.b, e.a, rb, e.relativeVelocity, e.contacts};
                // B gets the mirrored view: the same points, but velocity and normals reversed, so
                // that each normal points towards the receiver.
                Collision forB{e.a, e.b, ra, -e.relativeVelocity, e.contacts};
                for (ContactPoint& p : forB.contacts) {
                    p.normal = -p.normal;
                }
                deliverCollision(stays, *e.a, forA);
                if (e.b->world_ == this) {
                    deliverCollision(stays, *e.b, forB);
                }
                break;
            }
        }
    }
    // Exits caused by the handlers above go out now instead of waiting for the next step.
    flushExits();
}

// Delivers exits queued since the last flush, so they do not depend on another step running.
void PhysicsWorld::endFrame(Scene& /*scene*/) { flushExits(); }

void PhysicsWorld::objectDestroyed(Object& /*object*/) {
    // The object's colliders left the world in their onDisable; their exits go out while the
    // colliders still exist.
    flushExits();
}

}  // namespace engine
