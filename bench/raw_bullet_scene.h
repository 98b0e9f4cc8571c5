// The level that bench_physics steps: where the car, the zombies, the props and the spawn points
// are, how the zombies walk and the car drives, and the same level built in Bullet alone, so that
// our physics layer is measured against what Bullet costs by itself for the same work.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace bench {

// Layers as content/project.json names them; spawn points get an unnamed layer of their own so
// that zombies can meet them without meeting the ground (layer 0).
inline constexpr int kGroundLayer = 0;
inline constexpr int kCarLayer = 9;
inline constexpr int kZombieLayer = 10;
inline constexpr int kActivationLayer = 21;
inline constexpr int kSpawnLayer = 22;
inline constexpr int kPropLayer = 23;

inline constexpr float kStep = 0.02f;
inline constexpr int kZombieCount = 300;
inline constexpr int kPropCount = 2000;
inline constexpr int kSpawnCount = 300;
inline constexpr float kCarMass = 1200.0f;
inline constexpr glm::vec3 kCarSize{2.0f, 1.0f, 4.0f};
inline constexpr glm::vec3 kActivationSize{60.0f, 10.0f, 60.0f};
inline constexpr glm::vec3 kGroundSize{1000.0f, 1.0f, 1000.0f};
inline constexpr glm::vec3 kSpawnSize{4.0f, 3.0f, 4.0f};
inline constexpr float kZombieRadius = 0.4f;
inline constexpr float kZombieHeight = 1.8f;
/// The capsule's centre above the zombie's feet, which is where its object stands.
inline constexpr glm::vec3 kZombieCentre{0.0f, 0.9f, 0.0f};

struct Box {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
};

/// Everything that does not move, and where the moving things start. Same seed, same level.
struct LevelLayout {
  Box ground;
  std::vector<Box> props;
  std::vector<Box> spawnPoints;
  std::vector<glm::vec3> zombieStarts;  // feet
  glm::vec3 carStart{0.0f};
  static LevelLayout Make(std::uint32_t seed);
};

/// Bit b of masks[a]: layers a and b meet. Zombies meet only the car, the activation volume and
/// the spawn points; the activation volume never meets the ground, the props or its own car.
std::array<std::uint32_t, 32> LevelLayerMasks();

/// Zombies shambling about on a seeded random walk inside the area around the car's loop.
class ZombieWalk {
 public:
  ZombieWalk(const std::vector<glm::vec3>& starts, std::uint32_t seed);
  void Advance(float dt);
  const std::vector<glm::vec3>& positions() const { return positions_; }

 private:
  std::vector<glm::vec3> positions_;
  std::vector<float> headings_;
  std::mt19937 rng_;
};

/// The car drives a loop around the level's centre so its activation volume sweeps through the
/// zombies and the spawn points; only the horizontal velocity is set, gravity keeps the rest.
glm::vec3 CarDriveVelocity(const glm::vec3& position, const glm::vec3& velocity);

/// Overlaps at the end of the last step, counted per side: a zombie–spawn pair counts for both.
struct OverlapTally {
  long zombie = 0;
  long spawn = 0;
};

/// The level in a bare btDiscreteDynamicsWorld with the same bodies, shapes, flags and pair
/// filtering as our layer, and the same trigger bookkeeping after each step (pairs from the
/// manifolds, diffed against the last step into enters and exits).
class RawBulletLevel {
 public:
  explicit RawBulletLevel(const LevelLayout& layout);
  ~RawBulletLevel();
  RawBulletLevel(const RawBulletLevel&) = delete;
  RawBulletLevel& operator=(const RawBulletLevel&) = delete;

  /// Places the zombies (feet positions), drives the car, steps once and collects trigger pairs.
  void Step(const std::vector<glm::vec3>& zombieFeet, float dt);
  const OverlapTally& tally() const;
  glm::vec3 carPosition() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
