// The bench level's layout and its Bullet-only twin. Bullet is included here and nowhere else in
// bench_physics, so the engine half of the benchmark sees the engine's headers only.
#include "raw_bullet_scene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace bench {

namespace {

constexpr float kLevelHalfWidth = 495.0f;  // props stay inside the 1 km ground
constexpr float kLoopRadius = 80.0f;
constexpr float kLoopClearance = 8.0f;  // no props on the car's loop: it should drive, not crash
constexpr float kCarSpeed = 15.0f;
constexpr float kZombieArea = 120.0f;
constexpr float kSpawnArea = 150.0f;
constexpr float kZombieSpeed = 1.4f;
constexpr float kZombieTurn = 0.25f;  // radians per step at most

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

void Allow(std::array<std::uint32_t, 32>& masks, int a, int b, bool allow) {
  if (allow) {
    masks[a] |= 1u << b;
    masks[b] |= 1u << a;
  } else {
    masks[a] &= ~(1u << b);
    masks[b] &= ~(1u << a);
  }
}

// Bullet marks every mass-0 object static, kinematic ones included; static here means "never moves".
bool NeverMoves(const btCollisionObject& o) { return o.isStaticObject() && !o.isKinematicObject(); }

// The same rules our world applies before a pair reaches the narrowphase: the layer matrix, no
// pair of two static objects, no pair within one body. Layers ride in the user index, the owning
// body in the user pointer.
struct LayerFilter final : btOverlapFilterCallback {
  std::array<std::uint32_t, 32> masks{};
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (NeverMoves(*a) && NeverMoves(*b)) return false;
    if (a->getUserPointer() != nullptr && a->getUserPointer() == b->getUserPointer()) return false;
    return ((masks[a->getUserIndex()] >> b->getUserIndex()) & 1u) != 0;
  }
};

using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

}  // namespace

LevelLayout LevelLayout::Make(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> across(-kLevelHalfWidth, kLevelHalfWidth);
  std::uniform_real_distribution<float> footprint(1.0f, 4.0f);
  std::uniform_real_distribution<float> height(1.0f, 3.0f);
  std::uniform_real_distribution<float> spawnArea(-kSpawnArea, kSpawnArea);
  std::uniform_real_distribution<float> zombieArea(-kZombieArea, kZombieArea);

  LevelLayout level;
  level.ground = {{0.0f, -0.5f * kGroundSize.y, 0.0f}, kGroundSize};
  while (level.props.size() < static_cast<std::size_t>(kPropCount)) {
    const glm::vec3 size{footprint(rng), height(rng), footprint(rng)};
    const float x = across(rng);
    const float z = across(rng);
    if (std::abs(std::hypot(x, z) - kLoopRadius) < kLoopClearance) continue;
    level.props.push_back({{x, 0.5f * size.y, z}, size});
  }
  for (int i = 0; i < kSpawnCount; ++i)
    level.spawnPoints.push_back({{spawnArea(rng), 0.5f * kSpawnSize.y, spawnArea(rng)}, kSpawnSize});
  for (int i = 0; i < kZombieCount; ++i) level.zombieStarts.push_back({zombieArea(rng), 0.0f, zombieArea(rng)});
  level.carStart = {kLoopRadius, 0.5f * kCarSize.y + 0.02f, 0.0f};
  return level;
}

std::array<std::uint32_t, 32> LevelLayerMasks() {
  std::array<std::uint32_t, 32> masks;
  masks.fill(0xFFFFFFFFu);
  for (int layer = 0; layer < 32; ++layer) {
    const bool zombieMeets = layer == kCarLayer || layer == kActivationLayer || layer == kSpawnLayer;
    Allow(masks, kZombieLayer, layer, zombieMeets);
    // Spawn points wait for the activation volume and the zombies, nothing else.
    Allow(masks, kSpawnLayer, layer, layer == kZombieLayer || layer == kActivationLayer);
  }
  for (int layer : {kGroundLayer, kPropLayer, kCarLayer}) Allow(masks, kActivationLayer, layer, false);
  return masks;
}

ZombieWalk::ZombieWalk(const std::vector<glm::vec3>& starts, std::uint32_t seed) : positions_(starts), rng_(seed) {
  std::uniform_real_distribution<float> heading(-3.14159265f, 3.14159265f);
  for (std::size_t i = 0; i < positions_.size(); ++i) headings_.push_back(heading(rng_));
}

void ZombieWalk::Advance(float dt) {
  std::uniform_real_distribution<float> turn(-kZombieTurn, kZombieTurn);
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    glm::vec3& p = positions_[i];
    float& h = headings_[i];
    // Wanderers that strayed too far turn back towards the middle.
    if (std::abs(p.x) > kZombieArea || std::abs(p.z) > kZombieArea) h = std::atan2(-p.z, -p.x);
    else h += turn(rng_);
    p.x += std::cos(h) * kZombieSpeed * dt;
    p.z += std::sin(h) * kZombieSpeed * dt;
  }
}

glm::vec3 CarDriveVelocity(const glm::vec3& position, const glm::vec3& velocity) {
  const float r = std::max(std::hypot(position.x, position.z), 1.0f);
  const float rx = position.x / r;
  const float rz = position.z / r;
  // Along the loop, plus a pull back onto it.
  const float pull = 2.0f * (kLoopRadius - r);
  return {-rz * kCarSpeed + rx * pull, velocity.y, rx * kCarSpeed + rz * pull};
}

struct RawBulletLevel::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btRigidBody* car = nullptr;
  btCollisionObject* activation = nullptr;
  std::vector<btRigidBody*> zombies;
  std::vector<Pair> pairs;
  std::vector<Pair> previous;
  OverlapTally tally;

  Impl() {
    filter.masks = LevelLayerMasks();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity({0.0f, -9.81f, 0.0f});
    // Static bounds are never recomputed: statics sleep, and only what is awake gets new bounds.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) world.removeCollisionObject(it->get());
  }

  btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape) {
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  void AddStatic(const Box& box, int layer, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(Shape(std::make_unique<btBoxShape>(ToBt(0.5f * box.size))));
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(box.centre)));
    if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setActivationState(ISLAND_SLEEPING);
    object->setUserIndex(layer);
    world.addCollisionObject(object.get());
    objects.push_back(std::move(object));
  }

  // A body that follows where it is put and only reports overlaps: a zombie, or the car's
  // activation volume riding along with the car.
  btCollisionObject* AddKinematicTrigger(std::unique_ptr<btCollisionObject> object, int layer, void* owner) {
    object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setActivationState(DISABLE_DEACTIVATION);
    object->setUserIndex(layer);
    object->setUserPointer(owner);
    if (auto* body = btRigidBody::upcast(object.get())) world.addRigidBody(body);
    else world.addCollisionObject(object.get());
    objects.push_back(std::move(object));
    return objects.back().get();
  }

  void Build(const LevelLayout& level) {
    AddStatic(level.ground, kGroundLayer, false);
    for (const Box& prop : level.props) AddStatic(prop, kPropLayer, false);
    for (const Box& spawn : level.spawnPoints) AddStatic(spawn, kSpawnLayer, true);

    btCollisionShape* carShape = Shape(std::make_unique<btBoxShape>(ToBt(0.5f * kCarSize)));
    btVector3 inertia(0, 0, 0);
    carShape->calculateLocalInertia(kCarMass, inertia);
    auto carBody = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kCarMass, nullptr, carShape, inertia));
    carBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(level.carStart)));
    carBody->setDamping(0.0f, 0.05f);
    carBody->setUserIndex(kCarLayer);
    carBody->setUserPointer(carBody.get());
    car = carBody.get();
    world.addRigidBody(car);
    objects.push_back(std::move(carBody));

    auto volume = std::make_unique<btCollisionObject>();
    volume->setCollisionShape(Shape(std::make_unique<btBoxShape>(ToBt(0.5f * kActivationSize))));
    volume->setWorldTransform(car->getWorldTransform());
    activation = AddKinematicTrigger(std::move(volume), kActivationLayer, car);

    // Capsules of equal size share one shape, as a hand-written Bullet level would.
    btCollisionShape* capsule = Shape(std::make_unique<btCapsuleShape>(kZombieRadius, kZombieHeight - 2.0f * kZombieRadius));
    for (const glm::vec3& feet : level.zombieStarts) {
      auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, capsule));
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(feet + kZombieCentre)));
      btRigidBody* raw = body.get();
      AddKinematicTrigger(std::move(body), kZombieLayer, raw);
      zombies.push_back(raw);
    }
  }

  void Count(const Pair& pair, int sign) {
    for (const btCollisionObject* side : {pair.first, pair.second}) {
      if (side->getUserIndex() == kZombieLayer) tally.zombie += sign;
      else if (side->getUserIndex() == kSpawnLayer) tally.spawn += sign;
    }
  }

  // What our layer does for trigger events: the touching pairs with a trigger side, from the
  // manifolds the step left, diffed against the previous step's.
  void CollectTriggerPairs() {
    std::swap(pairs, previous);
    pairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (a->hasContactResponse() && b->hasContactResponse()) continue;
      bool touching = false;
      for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.0f;
      if (touching) pairs.push_back(a < b ? Pair{a, b} : Pair{b, a});
    }
    std::sort(pairs.begin(), pairs.end());
    auto now = pairs.begin();
    auto before = previous.begin();
    while (now != pairs.end() || before != previous.end()) {
      if (before == previous.end() || (now != pairs.end() && *now < *before)) Count(*now++, +1);
      else if (now == pairs.end() || *before < *now) Count(*before++, -1);
      else ++now, ++before;
    }
  }
};

RawBulletLevel::RawBulletLevel(const LevelLayout& layout) : impl_(std::make_unique<Impl>()) { impl_->Build(layout); }

RawBulletLevel::~RawBulletLevel() = default;

void RawBulletLevel::Step(const std::vector<glm::vec3>& zombieFeet, float dt) {
  Impl& s = *impl_;
  for (std::size_t i = 0; i < s.zombies.size(); ++i)
    s.zombies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(zombieFeet[i] + kZombieCentre)));
  const btVector3& p = s.car->getWorldTransform().getOrigin();
  const btVector3& v = s.car->getLinearVelocity();
  const glm::vec3 drive = CarDriveVelocity({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()});
  s.car->setLinearVelocity(ToBt(drive));
  s.car->activate();
  s.activation->setWorldTransform(s.car->getWorldTransform());
  s.world.stepSimulation(dt, 0);
  s.CollectTriggerPairs();
}

const OverlapTally& RawBulletLevel::tally() const { return impl_->tally; }

glm::vec3 RawBulletLevel::carPosition() const {
  const btVector3& p = impl_->car->getWorldTransform().getOrigin();
  return {p.x(), p.y(), p.z()};
}

}  // namespace bench
