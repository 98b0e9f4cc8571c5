#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_entries.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_sweep.h"
#include "engine/physics/trigger_overlap_algorithm.h"
#include "engine/physics/wheel_collider.h"

namespace engine {
namespace {

// Pairs are refused before Bullet builds anything for them: layers the matrix keeps apart, two
// static colliders, two parts of one body, a body without solid colliders.
struct PairFilter final : btOverlapFilterCallback {
  const std::array<std::uint32_t, 32>* masks = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (((a->getUserIndex2() | b->getUserIndex2()) & kNoPairs) != 0) return false;
    const int hostA = a->getUserIndex3();
    const int hostB = b->getUserIndex3();
    if (hostA < 0 && hostB < 0) return false;
    if (hostA == hostB) return false;
    if (((*masks)[std::size_t(a->getUserIndex())] >> b->getUserIndex() & 1u) == 0) return false;
    return !Excludes(a, b->getUserIndex()) && !Excludes(b, a->getUserIndex());
  }
  static bool Excludes(const btCollisionObject* object, int layer) {
    if ((object->getUserIndex2() & kColliderObject) == 0) return false;
    return (static_cast<const ColliderEntry*>(object->getUserPointer())->exclude >> layer & 1u) != 0;
  }
};

// Bullet refreshes the bounds of every awake object of the world each step, and walks all of
// them to find those, though a level's thousands of static colliders never wake (a moved one is
// refreshed on its own): this world walks only the objects that can move, in the world's own
// order, listed again whenever an object comes or goes (which reorders the world's list).
struct MovingWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    if (listedAt_ != changes_) {
      movers_.clear();
      for (int i = 0; i < m_collisionObjects.size(); ++i)
        if (Moves(*m_collisionObjects[i])) movers_.push_back(m_collisionObjects[i]);
      listedAt_ = changes_;
    }
    for (btCollisionObject* object : movers_)
      if (object->isActive()) updateSingleAabb(object);
  }
  // A kinematic body has no mass and so carries Bullet's static flag as well.
  static bool Moves(const btCollisionObject& object) { return !object.isStaticObject() || object.isKinematicObject(); }
  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    ++changes_;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  }
  void removeCollisionObject(btCollisionObject* object) override {
    ++changes_;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
  }
  void addRigidBody(btRigidBody* body) override {
    ++changes_;
    btDiscreteDynamicsWorld::addRigidBody(body);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    ++changes_;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  }
  void removeRigidBody(btRigidBody* body) override {
    ++changes_;
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

 private:
  std::vector<btCollisionObject*> movers_;
  std::uint64_t changes_ = 0;
  std::uint64_t listedAt_ = ~std::uint64_t(0);
};

std::uint64_t PairKey(std::uint64_t a, std::uint64_t b) {
  if (a > b) std::swap(a, b);
  return (a << 32) ^ b;
}

void Deliver(GameObject& object, const std::function<void(Behaviour&)>& call) {
  for (Behaviour* b : object.GetComponents<Behaviour>()) {
    try {
      call(*b);
    } catch (const std::exception& e) {
      Log::Error("'{}' threw in a contact callback: {}", object.name(), e.what());
    }
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  // A trigger against the terrain or a triangle mesh only asks whether it touches.
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> triggerAlgorithms =
      TriggerOverlapAlgorithm::Install(dispatcher, configuration, kTriggerObject);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  MovingWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  std::array<std::uint32_t, 32> masks{};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<JointEntry>> joints;
  std::vector<WheelCollider*> wheels;
  std::vector<WheelCollider*> wheelsThisStep;
  std::unordered_map<std::uint64_t, ColliderEntry*> bySerial;
  // Colliders whose body, or whether they are one of its solids, may have changed since the last
  // step: new ones, those under a body that came or went, those whose trigger flag changed. Only
  // these are looked at again, so a horde's deaths do not walk every collider of the level.
  std::vector<ColliderEntry*> rehost;
  // What to look at in a step, instead of every collider of the level: the colliders to build
  // again, and the watched transforms that moved (with the colliders on each).
  std::vector<ColliderEntry*> dirtyColliders;
  std::vector<Transform*> moved;
  std::unordered_map<const Transform*, std::vector<ColliderEntry*>> byTransform;
  std::vector<ColliderEntry*> movedEntries;
  // Colliders gone since the last step, kept until the step's lists above have let go of them.
  std::vector<std::unique_ptr<ColliderEntry>> departed;
  std::uint64_t nextOrder = 0;
  int nextBodyId = 0;

  struct Pair {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger;
    std::uint64_t seen;  // the last step it was found touching
  };
  std::unordered_map<std::uint64_t, Pair> pairs;
  std::uint64_t collectStep = 0;
  // The overlap queries' working list, kept so that a search every step reuses its storage.
  std::vector<ColliderEntry*> overlapFound;
  // Likewise the objects a sphere cast's box meets (four wheels cast every step).
  std::vector<const btCollisionObject*> sweepCandidates;

  Impl() {
    masks.fill(0xFFFFFFFFu);
    filter.masks = &masks;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders keep their bounds; a moved one is refreshed on its own.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& j : joints) RemoveJoint(*j);
    for (auto& c : colliders) RemoveObject(*c);
    for (auto& b : bodies) RemoveBody(*b);
  }

  void Dirty(ColliderEntry& c) {
    c.dirty = true;
    if (!c.queued) {
      c.queued = true;
      dirtyColliders.push_back(&c);
    }
  }

  // Built in the order they came, as every collider of the world once was.
  void RebuildDirtyColliders() {
    std::sort(dirtyColliders.begin(), dirtyColliders.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    for (ColliderEntry* c : dirtyColliders) {
      c->queued = false;
      if (c->dirty && !c->dead) RebuildCollider(*c);
    }
    dirtyColliders.clear();
  }

  void RemoveObject(ColliderEntry& c) {
    if (c.object) {
      world.removeCollisionObject(c.object.get());
      c.object.reset();
    }
  }
  void RemoveBody(BodyEntry& b) {
    if (b.rigid && b.inWorld) world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
  }
  void RemoveJoint(JointEntry& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }

  static void SetPairData(btCollisionObject& object, int layer, int flags, int host) {
    object.setUserIndex(layer);
    object.setUserIndex2(flags);
    object.setUserIndex3(host);
  }

  // The nearest registered body at or above the collider's object.
  static BodyEntry* HostOf(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
      if (auto* body = t->gameObject().GetComponent<Rigidbody>(); body != nullptr && body->entry_ != nullptr)
        return static_cast<BodyEntry*>(body->entry_);
    }
    return nullptr;
  }

  void Rehost() {
    for (ColliderEntry* c : rehost) {
      if (c->dead) continue;
      BodyEntry* host = HostOf(*c->collider);
      if (host != c->body) {
        if (c->body != nullptr) {
          c->body->dirty = true;
          std::erase(c->body->solids, c);
          std::erase(c->body->hosted, c);
        }
        if (host != nullptr) {
          host->dirty = true;
          host->hosted.push_back(c);
        }
        c->body = host;
        Dirty(*c);
      }
      if (host == nullptr) continue;
      std::vector<ColliderEntry*>& solids = host->solids;
      const auto at = std::lower_bound(solids.begin(), solids.end(), c,
                                       [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
      const bool listed = at != solids.end() && *at == c;
      const bool solid = !c->collider->isTrigger;
      if (solid && !listed) solids.insert(at, c);
      if (!solid && listed) solids.erase(at);
    }
    rehost.clear();
  }

  // A collider's layer, trigger flag and excluded layers come through MarkChanged; a body's
  // kinematic flag is a field that game code may set directly.
  void DetectChanges() {
    for (auto& b : bodies) {
      if (b->kinematic != b->body->isKinematic) b->dirty = true;
    }
  }

  void RebuildBody(BodyEntry& b) {
    Rigidbody& body = *b.body;
    btVector3 velocity(0, 0, 0);
    btVector3 angular(0, 0, 0);
    if (b.rigid) {
      velocity = b.rigid->getLinearVelocity();
      angular = b.rigid->getAngularVelocity();
    }
    for (auto& j : joints) {
      if (j->a == &b || j->b == &b) {
        RemoveJoint(*j);
        j->dirty = true;
      }
    }
    RemoveBody(b);
    b.rigid.reset();
    b.motion.reset();
    b.compound = std::make_unique<btCompoundShape>();
    const Transform& bodyTransform = body.transform();
    const glm::quat bodyRotation = bodyTransform.rotation();
    const glm::quat inverseRotation = glm::inverse(bodyRotation);
    const glm::vec3 bodyPosition = bodyTransform.position();

    // Child poses in the body's space, then the centre of mass.
    struct Child {
      ColliderEntry* entry;
      glm::vec3 position;
      glm::quat rotation;
    };
    std::vector<Child> children;
    glm::vec3 weighted(0.0f);
    float volume = 0.0f;
    for (ColliderEntry* c : b.solids) {
      Collider& collider = *c->collider;
      const Transform& t = collider.transform();
      // A static collider that has just been given a body (a prop knocked loose) leaves the world
      // as its own object before its shape is replaced: the object would keep the freed shape.
      RemoveObject(*c);
      c->shape = collider.CreateShape(t.lossyScale());
      if (!c->shape) continue;
      if (!body.isKinematic && c->shape->isConcave()) {
        Log::Error("'{}': a triangle mesh or terrain cannot move with a body; it is left out of the body", collider.name());
        c->shape.reset();
        continue;
      }
      const glm::vec3 centre = t.TransformPoint(collider.center + collider.ShapeOffset(t.lossyScale()) / t.lossyScale());
      Child child{c, inverseRotation * (centre - bodyPosition), inverseRotation * t.rotation()};
      btVector3 min, max;
      c->shape->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 extent = max - min;
      const float v = std::max(1e-6f, float(extent.x() * extent.y() * extent.z()));
      weighted += child.position * v;
      volume += v;
      children.push_back(child);
    }
    b.centerOfMass = body.automaticCenterOfMass ? (volume > 0.0f ? weighted / volume : glm::vec3(0.0f)) : body.centerOfMass;
    for (std::size_t i = 0; i < children.size(); ++i) {
      children[i].entry->childIndex = int(i);
      b.compound->addChildShape(ToBt(children[i].position - b.centerOfMass, children[i].rotation), children[i].entry->shape.get());
    }
    for (ColliderEntry* c : b.solids) {
      if (!c->shape) c->childIndex = -1;
      c->layer = c->collider->gameObject().layer();
      c->exclude = std::uint32_t(c->collider->excludeLayers);
      c->trigger = false;
      c->dirty = false;
    }

    b.kinematic = body.isKinematic;
    const float mass = b.kinematic ? 0.0f : std::max(body.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    if (mass > 0.0f && b.compound->getNumChildShapes() == 0) inertia = btVector3(mass, mass, mass) * 0.1f;
    const btTransform pose = ToBt(bodyPosition + bodyRotation * b.centerOfMass, bodyRotation);
    b.motion = std::make_unique<btDefaultMotionState>(pose);
    // A body of one shape centred on its centre of mass (a limb, a barrel, a piece of debris) takes
    // that shape itself: Bullet then meets it without walking a compound for every pair, which is
    // most of the cost of a pile of the dead. Its inertia stays the compound's, so it moves alike.
    btCollisionShape* shape = b.compound.get();
    if (children.size() == 1 && glm::length(children[0].position - b.centerOfMass) < 1e-5f &&
        std::abs(std::abs(children[0].rotation.w) - 1.0f) < 1e-6f)
      shape = children[0].entry->shape.get();
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), shape, inertia);
    info.m_linearDamping = 1.0f - std::exp(-std::max(0.0f, body.drag));
    info.m_angularDamping = 1.0f - std::exp(-std::max(0.0f, body.angularDrag));
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *b.rigid;
    rigid.setUserPointer(&b);
    int flags = kBodyObject;
    if (b.compound->getNumChildShapes() == 0) flags |= kNoPairs;
    SetPairData(rigid, body.gameObject().layer(), flags, b.id);
    if (b.kinematic) {
      rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      rigid.setLinearVelocity(velocity);
      rigid.setAngularVelocity(angular);
    }
    if (!b.kinematic && body.sleepThreshold > 0.0f) {
      rigid.setSleepingThresholds(body.sleepThreshold, body.sleepThreshold);
      rigid.setActivationState(ACTIVE_TAG);
    } else {
      rigid.setActivationState(DISABLE_DEACTIVATION);
    }
    rigid.setLinearFactor(ToBt(glm::vec3(1.0f) - glm::clamp(body.freezePosition, 0.0f, 1.0f)));
    rigid.setAngularFactor(ToBt(glm::vec3(1.0f) - glm::clamp(body.freezeRotation, 0.0f, 1.0f)));
    if (!body.useGravity) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A kinematic body with only triggers has nothing to collide with: its triggers ride on it as
    // objects of their own, and keeping it out of the broadphase halves the cost of a zombie.
    b.inWorld = !(b.kinematic && b.compound->getNumChildShapes() == 0);
    if (b.inWorld) world.addRigidBody(&rigid);
    if (!body.useGravity) rigid.setGravity(btVector3(0, 0, 0));
    b.dirty = false;
    b.poseVersion = bodyTransform.version();
    body.centreWorld_ = ToGlm(rigid.getCenterOfMassPosition());
  }

  void RebuildCollider(ColliderEntry& c) {
    RemoveObject(c);
    Collider& collider = *c.collider;
    c.layer = collider.gameObject().layer();
    c.trigger = collider.isTrigger;
    c.exclude = std::uint32_t(collider.excludeLayers);
    c.dirty = false;
    if (c.body != nullptr && !c.trigger) return;  // lives in the body's compound
    const Transform& t = collider.transform();
    c.shape = collider.CreateShape(t.lossyScale());
    if (!c.shape) return;
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.shape.get());
    object.setUserPointer(&c);
    int flags = kColliderObject;
    int collisionFlags = object.getCollisionFlags();
    if (c.trigger) {
      flags |= kTriggerObject;
      collisionFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (c.body != nullptr) {
      // A trigger that rides on a body is moved every step, like a kinematic body.
      collisionFlags = (collisionFlags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    object.setCollisionFlags(collisionFlags);
    SetPairData(object, c.layer, flags, c.body != nullptr ? c.body->id : -1);
    object.setWorldTransform(PoseOf(collider));
    c.poseVersion = t.version();
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    object.setActivationState(c.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }

  static btTransform PoseOf(const Collider& collider) {
    const Transform& t = collider.transform();
    const glm::vec3 offset = collider.center * t.lossyScale() + collider.ShapeOffset(t.lossyScale());
    return ToBt(t.position() + t.rotation() * offset, t.rotation());
  }

  void RebuildJoint(JointEntry& j) {
    RemoveJoint(j);
    j.dirty = false;
    Joint& joint = *j.joint;
    auto* own = joint.GetComponent<Rigidbody>();
    j.a = own != nullptr ? static_cast<BodyEntry*>(own->entry_) : nullptr;
    Rigidbody* other = joint.connectedBody.get();
    j.b = other != nullptr ? static_cast<BodyEntry*>(other->entry_) : nullptr;
    if (j.a == nullptr || !j.a->rigid) return;
    j.constraint = joint.CreateConstraint(*j.a->rigid, j.b != nullptr ? j.b->rigid.get() : nullptr);
    if (j.constraint) world.addConstraint(j.constraint.get(), true);
  }

  void PushTransforms() {
    for (auto& b : bodies) {
      Rigidbody& body = *b->body;
      btRigidBody& rigid = *b->rigid;
      const Transform& t = body.transform();
      if (t.version() != b->poseVersion) {
        const btTransform pose = ToBt(t.position() + t.rotation() * b->centerOfMass, t.rotation());
        if (b->kinematic) {
          b->motion->setWorldTransform(pose);
        } else {
          // Game code moved a dynamic body: it is put there, as a teleport.
          rigid.activate(true);
          rigid.setWorldTransform(pose);
          rigid.setInterpolationWorldTransform(pose);
          b->motion->setWorldTransform(pose);
        }
        b->poseVersion = t.version();
      }
    }
    // Only what moved, in the order the colliders came, as a walk over all of them went.
    movedEntries.clear();
    for (Transform* t : moved) {
      t->TakeChange();
      const auto on = byTransform.find(t);
      if (on != byTransform.end()) movedEntries.insert(movedEntries.end(), on->second.begin(), on->second.end());
    }
    moved.clear();
    std::sort(movedEntries.begin(), movedEntries.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    for (ColliderEntry* c : movedEntries) {
      if (!c->object) continue;
      const std::uint64_t version = c->collider->transform().version();
      if (version == c->poseVersion) continue;
      c->object->setWorldTransform(PoseOf(*c->collider));
      c->poseVersion = version;
      if (c->body == nullptr) world.updateSingleAabb(c->object.get());
    }
  }

  // What game code and the wheels added since the last time, into Bullet.
  void ApplyPending(BodyEntry& b) {
    Rigidbody& body = *b.body;
    btRigidBody& rigid = *b.rigid;
    // Most bodies of a level (the dead lying still among them) have nothing new this step.
    if (!body.pending()) return;
    if (!b.kinematic) {
      rigid.activate(true);
      if (body.velocitySet_) rigid.setLinearVelocity(ToBt(body.velocity_));
      if (body.angularVelocitySet_) rigid.setAngularVelocity(ToBt(body.angularVelocity_));
      rigid.setLinearVelocity(rigid.getLinearVelocity() +
                              ToBt(body.velocityChange_ + body.acceleration_ * stepDt) * rigid.getLinearFactor());
      rigid.setAngularVelocity(rigid.getAngularVelocity() +
                               ToBt(body.angularVelocityChange_ + body.angularAcceleration_ * stepDt) * rigid.getAngularFactor());
      rigid.applyCentralForce(ToBt(body.force_));
      rigid.applyTorque(ToBt(body.torque_));
      rigid.applyCentralImpulse(ToBt(body.impulse_));
      rigid.applyTorqueImpulse(ToBt(body.angularImpulse_));
    }
    body.ClearPending();
  }

  void WriteBack() {
    for (auto& b : bodies) {
      Rigidbody& body = *b->body;
      btRigidBody& rigid = *b->rigid;
      body.centreWorld_ = ToGlm(rigid.getCenterOfMassPosition());
      if (b->kinematic) continue;
      // A sleeping body stays where its last step left it: its objects keep their transforms, so
      // what follows them (bones, renderers) has nothing to redo.
      const bool asleep = !rigid.isActive();
      if (asleep && b->asleepWritten) continue;
      b->asleepWritten = asleep;
      const btTransform& pose = rigid.getWorldTransform();
      const glm::quat rotation = ToGlm(pose.getRotation());
      Transform& t = body.transform();
      t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - rotation * b->centerOfMass, rotation);
      b->poseVersion = t.version();
    }
  }

  ColliderEntry* ColliderOf(const btCollisionObject* object, int childIndex) const {
    if ((object->getUserIndex2() & kColliderObject) != 0) return static_cast<ColliderEntry*>(object->getUserPointer());
    if ((object->getUserIndex2() & kBodyObject) != 0) {
      auto* body = static_cast<BodyEntry*>(object->getUserPointer());
      for (ColliderEntry* c : body->solids)
        if (c->childIndex == childIndex || (childIndex < 0 && c->childIndex >= 0)) return c;
    }
    return nullptr;
  }

  struct PendingEvent {
    enum Kind { kTriggerEnter, kTriggerExit, kCollision } kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Collision collision;
  };  std::vector<PendingEvent> events;  // likewise


  void CollectEvents(std::vector<PendingEvent>& events) {
    // The pairs touching now are marked with this step's number; those left unmarked have parted.
    // The table lives on, so a pair that stays in touch costs a look-up, not a new entry.
    ++collectStep;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int count = m->getNumContacts();
      int touching = -1;
      for (int p = 0; p < count && touching < 0; ++p)
        if (m->getContactPoint(p).getDistance() <= 0.0f) touching = p;
      if (touching < 0) continue;
      const btManifoldPoint& point = m->getContactPoint(touching);
      ColliderEntry* a = ColliderOf(m->getBody0(), point.m_index0);
      ColliderEntry* b = ColliderOf(m->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr) continue;
      const bool trigger = a->trigger || b->trigger;
      const std::uint64_t key = PairKey(a->serial, b->serial);
      const auto [entry, isNew] = pairs.try_emplace(key, Pair{a->ref, b->ref, trigger, collectStep});
      entry->second.seen = collectStep;
      if (!isNew) continue;
      if (trigger) {
        events.push_back({PendingEvent::kTriggerEnter, a->ref, b->ref, {}});
        events.push_back({PendingEvent::kTriggerEnter, b->ref, a->ref, {}});
        continue;
      }
      const bool dynamicA = a->body != nullptr && !a->body->kinematic;
      const bool dynamicB = b->body != nullptr && !b->body->kinematic;
      if (!dynamicA && !dynamicB) continue;
      auto side = [&](ColliderEntry* self, ColliderEntry* other, bool first) {
        Collision c;
        c.collider = other->collider;
        c.rigidbody = other->body != nullptr ? other->body->body : nullptr;
        c.gameObject = &other->collider->gameObject();
        for (int p = 0; p < count; ++p) {
          const btManifoldPoint& mp = m->getContactPoint(p);
          if (mp.getDistance() > 0.0f) continue;
          ContactPoint cp;
          cp.point = ToGlm(first ? mp.getPositionWorldOnA() : mp.getPositionWorldOnB());
          // Bullet's normal points from B to A.
          cp.normal = ToGlm(first ? mp.m_normalWorldOnB : -mp.m_normalWorldOnB);
          cp.thisCollider = self->collider;
          cp.otherCollider = other->collider;
          cp.separation = mp.getDistance();
          c.contacts.push_back(cp);
        }
        const btVector3 at = first ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        auto velocityOf = [&](ColliderEntry* e) {
          if (e->body == nullptr || !e->body->rigid) return btVector3(0, 0, 0);
          const btVector3 arm = at - e->body->rigid->getCenterOfMassPosition();
          return e->body->linearBefore + e->body->angularBefore.cross(arm);
        };
        c.relativeVelocity = ToGlm(velocityOf(self) - velocityOf(other));
        events.push_back({PendingEvent::kCollision, self->ref, other->ref, std::move(c)});
      };
      side(a, b, true);
      side(b, a, false);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      const Pair& pair = it->second;
      if (pair.seen == collectStep) {
        ++it;
        continue;
      }
      // A collider that left the world (disabled, deactivated, destroyed) says nothing.
      Collider* a = pair.a.get();
      Collider* b = pair.b.get();
      if (pair.trigger && a != nullptr && b != nullptr && a->entry_ != nullptr && b->entry_ != nullptr &&
          !a->destroyPending() && !b->destroyPending()) {
        events.push_back({PendingEvent::kTriggerExit, pair.a, pair.b, {}});
        events.push_back({PendingEvent::kTriggerExit, pair.b, pair.a, {}});
      }
      it = pairs.erase(it);
    }
  }

  void DeliverEvents(std::vector<PendingEvent>& events) {
    for (PendingEvent& e : events) {
      Collider* self = e.self.get();
      Collider* other = e.other.get();
      if (self == nullptr || other == nullptr) continue;
      auto call = [&](Behaviour& b) {
        switch (e.kind) {
          case PendingEvent::kTriggerEnter: b.OnTriggerEnter(*other); break;
          case PendingEvent::kTriggerExit: b.OnTriggerExit(*other); break;
          case PendingEvent::kCollision: b.OnCollisionEnter(e.collision); break;
        }
      };
      GameObject& object = self->gameObject();
      Deliver(object, call);
      if (Rigidbody* body = self->attachedRigidbody(); body != nullptr && &body->gameObject() != &object) {
        Deliver(body->gameObject(), call);
      }
    }
  }

  float stepDt = 0.02f;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& c : impl_->colliders) {
    c->collider->entry_ = nullptr;
    c->collider->transform().Unwatch();
  }
  for (auto& b : impl_->bodies) b->body->entry_ = nullptr;
  for (auto& j : impl_->joints) j->joint->entry_ = nullptr;
}

void PhysicsWorld::SetLayerMasks(const std::array<std::uint32_t, 32>& masks) {
  impl_->masks = masks;
  // Pairs that already exist are checked again at the next step.
  for (auto& c : impl_->colliders) impl_->Dirty(*c);
  for (auto& b : impl_->bodies) b->dirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->masks[std::size_t(a)] >> b & 1u) != 0;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
}

std::size_t PhysicsWorld::objectCount() const { return std::size_t(impl_->world.getNumCollisionObjects()); }

PhysicsCensus PhysicsWorld::Census() const {
  PhysicsCensus census;
  const Impl& s = *impl_;
  for (const auto& b : s.bodies) {
    if (!b->rigid || !b->inWorld || b->kinematic) continue;
    ++census.dynamicBodies;
    if (b->rigid->isActive()) ++census.awakeBodies;
  }
  for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i)
    if (s.dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++census.touchingManifolds;
  return census;
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.entry_ != nullptr) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->ref = &collider;
  entry->serial = collider.serial();
  collider.entry_ = entry.get();
  entry->order = impl_->nextOrder++;
  entry->index = impl_->colliders.size();
  impl_->bySerial[entry->serial] = entry.get();
  impl_->rehost.push_back(entry.get());
  impl_->Dirty(*entry);
  // Watched while any collider of the world is on it.
  std::vector<ColliderEntry*>& on = impl_->byTransform[&collider.transform()];
  if (on.empty()) collider.transform().Watch(impl_->moved);
  on.push_back(entry.get());
  impl_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::Unregister(Collider& collider) {
  auto* entry = static_cast<ColliderEntry*>(collider.entry_);
  if (entry == nullptr) return;
  impl_->RemoveObject(*entry);
  if (entry->body != nullptr) {
    entry->body->dirty = true;
    std::erase(entry->body->solids, entry);
    std::erase(entry->body->hosted, entry);
  }
  impl_->bySerial.erase(entry->serial);
  collider.entry_ = nullptr;
  // It may still wait in the step's lists (a scene freed before its first step has all of its
  // colliders there): it stays, marked, until the step has passed them, rather than being searched
  // out of them once per collider.
  entry->dead = true;
  const Transform* t = &collider.transform();
  if (const auto on = impl_->byTransform.find(t); on != impl_->byTransform.end()) {
    std::erase(on->second, entry);
    if (on->second.empty()) {
      impl_->byTransform.erase(on);
      collider.transform().Unwatch();
    }
  }
  // The last entry takes its place: no walk along the level's colliders for each one that goes.
  auto& all = impl_->colliders;
  const std::size_t index = entry->index;
  if (index + 1 != all.size()) {
    std::swap(all[index], all.back());
    all[index]->index = index;
  }
  impl_->departed.push_back(std::move(all.back()));
  all.pop_back();
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.entry_ != nullptr) return;
  auto entry = std::make_unique<BodyEntry>();
  entry->body = &body;
  entry->ref = &body;
  entry->id = impl_->nextBodyId++;
  body.entry_ = entry.get();
  impl_->bodies.push_back(std::move(entry));
  // The colliders under it may be its own from now on (a prop knocked loose, a limb).
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->entry_ != nullptr) impl_->rehost.push_back(static_cast<ColliderEntry*>(c->entry_));
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  auto* entry = static_cast<BodyEntry*>(body.entry_);
  if (entry == nullptr) return;
  for (auto& j : impl_->joints) {
    if (j->a == entry || j->b == entry) {
      impl_->RemoveJoint(*j);
      j->a = j->b = nullptr;
      j->dirty = true;
    }
  }
  impl_->RemoveBody(*entry);
  // Its colliders go to the next body up, or stand alone.
  for (ColliderEntry* c : entry->hosted) {
    c->body = nullptr;
    impl_->Dirty(*c);
    impl_->rehost.push_back(c);
  }
  body.entry_ = nullptr;
  std::erase_if(impl_->bodies, [entry](const auto& e) { return e.get() == entry; });
}

void PhysicsWorld::Register(Joint& joint) {
  if (joint.entry_ != nullptr) return;
  auto entry = std::make_unique<JointEntry>();
  entry->joint = &joint;
  entry->ref = &joint;
  joint.entry_ = entry.get();
  impl_->joints.push_back(std::move(entry));
}

void PhysicsWorld::Unregister(Joint& joint) {
  auto* entry = static_cast<JointEntry*>(joint.entry_);
  if (entry == nullptr) return;
  impl_->RemoveJoint(*entry);
  joint.entry_ = nullptr;
  std::erase_if(impl_->joints, [entry](const auto& e) { return e.get() == entry; });
}

void PhysicsWorld::Register(WheelCollider& wheel) {
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &wheel) == impl_->wheels.end()) impl_->wheels.push_back(&wheel);
}

void PhysicsWorld::Unregister(WheelCollider& wheel) { std::erase(impl_->wheels, &wheel); }

void PhysicsWorld::MarkChanged(Collider& collider) {
  if (auto* entry = static_cast<ColliderEntry*>(collider.entry_)) {
    impl_->Dirty(*entry);
    if (entry->body != nullptr) entry->body->dirty = true;
    // The trigger flag decides whether it is one of its body's solids.
    impl_->rehost.push_back(entry);
  }
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
  if (auto* entry = static_cast<BodyEntry*>(body.entry_)) entry->dirty = true;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  auto* entry = static_cast<ColliderEntry*>(collider.entry_);
  return entry != nullptr && entry->body != nullptr ? entry->body->body : nullptr;
}

void PhysicsWorld::WakeUp(Rigidbody& body) {
  if (auto* entry = static_cast<BodyEntry*>(body.entry_); entry != nullptr && entry->rigid) entry->rigid->activate(true);
}

void PhysicsWorld::OnDestroyEffect(Object& object) {
  // From now on no query or new contact finds it; events already collected still go out.
  auto leave = [this](Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) Unregister(*collider);
    if (auto* body = dynamic_cast<Rigidbody*>(&c)) Unregister(*body);
    if (auto* joint = dynamic_cast<Joint*>(&c)) Unregister(*joint);
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) Unregister(*wheel);
  };
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    for (std::size_t i = 1; i < go->componentCount(); ++i) leave(*go->GetComponentAt(i));
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    leave(*component);
  }
}

void PhysicsWorld::PhysicsStep(float dt) {
  const auto started = std::chrono::steady_clock::now();
  Impl& s = *impl_;
  s.stepDt = dt;
  // 1. What changed since the last step.
  s.DetectChanges();
  if (!s.rehost.empty()) s.Rehost();
  for (auto& b : s.bodies)
    if (b->dirty) s.RebuildBody(*b);
  s.RebuildDirtyColliders();
  s.departed.clear();
  for (auto& j : s.joints)
    if (j->dirty || !j->constraint) s.RebuildJoint(*j);
  // 2. Transforms in, then wheels and forces.
  s.PushTransforms();
  // From a copy (a wheel's cast may reach game code that drops a wheel), kept between steps.
  s.wheelsThisStep.assign(s.wheels.begin(), s.wheels.end());
  for (WheelCollider* wheel : s.wheelsThisStep) wheel->Simulate(dt);
  for (auto& b : s.bodies) {
    s.ApplyPending(*b);
    b->linearBefore = b->rigid->getLinearVelocity();
    b->angularBefore = b->rigid->getAngularVelocity();
  }
  // 3. One step, 4. poses back, 5. events.
  s.world.stepSimulation(dt, 0, dt);
  s.WriteBack();
  // Delivered from a copy: a callback may step nothing, but it may destroy or create colliders.
  std::vector<Impl::PendingEvent> events;
  events.swap(s.events);
  events.clear();
  s.CollectEvents(events);
  s.DeliverEvents(events);
  events.clear();
  s.events.swap(events);
  lastStepMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

namespace {

bool Passes(const btCollisionObject* object, const PhysicsWorld::QueryFilter& filter, int ignoredBody) {
  if ((object->getUserIndex2() & kNoPairs) != 0) return false;
  if (!filter.includeTriggers && (object->getUserIndex2() & kTriggerObject) != 0) return false;
  if ((filter.layerMask >> object->getUserIndex() & 1u) == 0) return false;
  return object->getUserIndex3() < 0 || object->getUserIndex3() != ignoredBody;
}

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::uint32_t mask = PhysicsWorld::kAllLayers;
  const PhysicsWorld* world = nullptr;
  std::function<ColliderEntry*(const btCollisionObject*, int)> resolve;
  std::vector<ColliderEntry*>* found = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (object->getUserIndex2() & kNoPairs) == 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (cp.getDistance() > 0.0f) return 0;
    const bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    ColliderEntry* entry = resolve(other, probeIsA ? indexB : indexA);
    if (entry != nullptr && (mask >> entry->collider->gameObject().layer() & 1u) != 0) found->push_back(entry);
    return 0;
  }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask) {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, out, layerMask);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, std::uint32_t layerMask) {
  std::vector<Collider*> out;
  OverlapBox(centre, halfExtents, rotation, out, layerMask);
  return out;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                                 std::uint32_t layerMask) {
  btSphereShape shape(std::max(radius, 1e-4f));
  Overlap(shape, ToBt(centre, glm::quat(1, 0, 0, 0)), layerMask, out);
}

void PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                              std::vector<Collider*>& out, std::uint32_t layerMask) {
  btBoxShape shape(ToBt(glm::max(halfExtents, glm::vec3(1e-4f))));
  Overlap(shape, ToBt(centre, rotation), layerMask, out);
}

// Everything the probe shape touches, once each, in creation order.
void PhysicsWorld::Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t layerMask,
                           std::vector<Collider*>& out) {
  out.clear();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  std::vector<ColliderEntry*>& found = impl_->overlapFound;
  found.clear();
  OverlapCallback callback;
  callback.probe = &probe;
  callback.mask = layerMask;
  callback.found = &found;
  callback.resolve = [this](const btCollisionObject* o, int i) { return impl_->ColliderOf(o, i); };
  impl_->world.contactTest(&probe, callback);
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (ColliderEntry* e : found) out.push_back(e->collider);
}

namespace {

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  PhysicsWorld::QueryFilter filter;
  int ignoredBody = -2;
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 normal;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Passes(o, filter, ignoredBody);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    object = result.m_collisionObject;
    child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  PhysicsWorld::QueryFilter filter;
  int ignoredBody = -2;
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 normal;
  btVector3 point;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Passes(o, filter, ignoredBody);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    object = result.m_hitCollisionObject;
    child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    point = result.m_hitPointLocal;
    return m_closestHitFraction;
  }
};

}  // namespace

bool PhysicsWorld::FillHit(const btCollisionObject* object, int child, float distance, const glm::vec3& point,
                           const glm::vec3& normal, RaycastHit& hit) const {
  if (object == nullptr) return false;
  ColliderEntry* entry = impl_->ColliderOf(object, child);
  if (entry == nullptr) return false;
  hit.distance = distance;
  hit.point = point;
  hit.normal = glm::normalize(normal);
  hit.collider = entry->collider;
  hit.rigidbody = entry->body != nullptr ? entry->body->body : nullptr;
  return true;
}

int PhysicsWorld::IgnoredBodyId(const QueryFilter& filter) {
  if (filter.ignoreBody == nullptr) return -2;
  const auto* body = static_cast<const BodyEntry*>(filter.ignoreBody->entry_);
  return body != nullptr ? body->id : -2;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) {
  const float length = glm::length(direction);
  if (!(length > 0.0f)) return false;
  const glm::vec3 dir = direction / length;
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  ClosestRay callback;
  callback.filter = filter;
  callback.ignoredBody = IgnoredBodyId(filter);
  impl_->world.rayTest(from, to, callback);
  return FillHit(callback.object, callback.child, callback.m_closestHitFraction * reach, origin + dir * (callback.m_closestHitFraction * reach),
                 ToGlm(callback.normal), hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, const QueryFilter& filter) {
  const float length = glm::length(direction);
  if (!(length > 0.0f)) return false;
  const glm::vec3 dir = direction / length;
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
  const float r = std::max(radius, 1e-4f);
  const int ignored = IgnoredBodyId(filter);

  // What the swept sphere's box meets, as the broadphase has it.
  struct Candidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  };
  std::vector<const btCollisionObject*>& found = impl_->sweepCandidates;
  found.clear();
  Candidates candidates;
  candidates.out = &found;
  const glm::vec3 end = origin + dir * reach;
  impl_->world.getBroadphase()->aabbTest(ToBt(glm::min(origin, end) - glm::vec3(r)), ToBt(glm::max(origin, end) + glm::vec3(r)),
                                         candidates);

  // Terrain and meshes are swept exactly, triangle by triangle, in the shape's own space; anything
  // else (boxes, bodies) by Bullet's convex cast. The nearest touch of all wins.
  float best = reach;
  const btCollisionObject* bestObject = nullptr;
  int bestChild = -1;
  glm::vec3 bestPoint(0.0f), bestNormal(0.0f, 1.0f, 0.0f);
  btSphereShape sphere(r);
  for (const btCollisionObject* object : found) {
    if (!Passes(object, filter, ignored)) continue;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->isConcave()) {
      const btTransform inverse = pose.inverse();
      const glm::vec3 localOrigin = ToGlm(inverse * ToBt(origin));
      const glm::vec3 localDir = ToGlm(pose.getBasis().transpose() * ToBt(dir));
      SphereSweep sweep(localOrigin, localDir, best, r + shape->getMargin());
      struct Triangles final : btTriangleCallback {
        SphereSweep* sweep = nullptr;
        void processTriangle(btVector3* v, int /*part*/, int index) override {
          sweep->Triangle(ToGlm(v[0]), ToGlm(v[1]), ToGlm(v[2]), index);
        }
      } triangles;
      triangles.sweep = &sweep;
      const glm::vec3 localEnd = localOrigin + localDir * best;
      const glm::vec3 pad(r + shape->getMargin());
      static_cast<const btConcaveShape*>(shape)->processAllTriangles(&triangles, ToBt(glm::min(localOrigin, localEnd) - pad),
                                                                       ToBt(glm::max(localOrigin, localEnd) + pad));
      if (sweep.hit() && sweep.distance() < best) {
        best = sweep.distance();
        bestObject = object;
        bestChild = sweep.index();
        bestPoint = ToGlm(pose * ToBt(sweep.point()));
        bestNormal = ToGlm(pose.getBasis() * ToBt(sweep.normal()));
      }
      continue;
    }
    ClosestSweep callback;
    callback.filter = filter;
    callback.ignoredBody = ignored;
    callback.m_closestHitFraction = best / reach;
    btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
                                        btTransform(btQuaternion::getIdentity(), ToBt(end)), const_cast<btCollisionObject*>(object),
                                        shape, pose, callback, 0.0f);
    if (callback.object != nullptr && callback.m_closestHitFraction * reach < best) {
      best = callback.m_closestHitFraction * reach;
      bestObject = callback.object;
      bestChild = callback.child;
      bestPoint = ToGlm(callback.point);
      bestNormal = ToGlm(callback.normal);
    }
  }
  return FillHit(bestObject, bestChild, best, bestPoint, bestNormal, hit);
}

}  // namespace engine
