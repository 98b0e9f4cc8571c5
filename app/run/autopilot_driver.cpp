#include "app/run/autopilot_driver.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/kill_count.h"
#include "game/combat/weapon.h"
#include "game/level/autopilot_route.h"
#include "game/level/fire_sight.h"
#include "game/level/part_catcher.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"
#include "game/zombies/zombie.h"

namespace app {
namespace {

// The zombies are looked up again this often (frames): new ones come from spawn points, and a
// search of every object each frame would cost a large level more than the rest of the bot.
constexpr int kZombieSearchFrames = 30;

// The signed turn (radians, positive to the right) from the car's heading to a point, on the ground.
float TurnTo(const engine::Transform& car, const glm::vec3& point) {
  glm::vec3 to = point - car.position();
  glm::vec3 ahead = car.forward();
  to.y = ahead.y = 0.0f;
  if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-3f) return 0.0f;
  to = glm::normalize(to);
  ahead = glm::normalize(ahead);
  const float cross = ahead.z * to.x - ahead.x * to.z;  // +X is right of +Z
  return std::atan2(cross, glm::dot(ahead, to));
}

// How sharply the road turns over the stretch from point `from` for `length` metres (radians).
float BendAhead(const std::vector<glm::vec3>& points, int from, float length) {
  float turned = 0.0f, run = 0.0f;
  for (int i = std::max(from, 1); i + 1 < int(points.size()) && run < length; ++i) {
    glm::vec3 a = points[std::size_t(i)] - points[std::size_t(i - 1)];
    glm::vec3 b = points[std::size_t(i + 1)] - points[std::size_t(i)];
    a.y = b.y = 0.0f;
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) continue;
    turned += std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
    run += glm::length(b);
  }
  return turned;
}

}  // namespace

DriveDecision AutopilotDriver::Decide(engine::GameObject& car, game::AutopilotRoute* route, double now) {
  DriveDecision decision;
  if (route == nullptr || route->points.size() < 2) decision.drive = true;
  else decision = Steer(car, *route, now);
  decision.fire = FireNow(car);
  return decision;
}

// Fire while a standing zombie is within the reach of a fitted weapon, as a player pressing the
// fire button at what is in front of the gun; let go when none is.
bool AutopilotDriver::FireNow(engine::GameObject& car) {
  if (++framesSinceZombieSearch_ >= kZombieSearchFrames) {
    framesSinceZombieSearch_ = 0;
    zombies_.clear();
    // Only the awake ones: the rest stand beyond the car's activation volume, out of any gun's reach.
    for (game::Zombie* zombie : game::Zombie::awakeZombies())
      if (game::KillCount::Standing(*zombie)) zombies_.emplace_back(zombie);
    weapons_.clear();
    for (game::Weapon* weapon : car.GetComponentsInChildren<game::Weapon>(true)) weapons_.emplace_back(weapon);
  }
  return game::FireSight::ZombieInReach(weapons_, zombies_);
}

const game::PartCatcher* AutopilotDriver::PickupAhead(const engine::Transform& car) {
  if (!game::StaticScript::extraLevel) return nullptr;
  if (++framesSincePickupSearch_ >= kZombieSearchFrames) {
    framesSincePickupSearch_ = 0;
    pickups_.clear();
    // The run places them at the scene's top level, a dozen or so.
    for (engine::GameObject* root : engine::SceneManager::Get()->activeScene().rootObjects())
      if (auto* pickup = root->GetComponent<game::PartCatcher>()) pickups_.emplace_back(pickup);
  }
  const game::PartCatcher* best = nullptr;
  float bestAhead = kPickupReach;
  for (const engine::Ref<game::PartCatcher>& ref : pickups_) {
    const game::PartCatcher* pickup = ref.get();
    if (pickup == nullptr || pickup->collected()) continue;
    const glm::vec3 to = pickup->transform().position() - car.position();
    const float ahead = glm::dot(to, car.forward());
    const float aside = std::abs(glm::dot(to, car.right()));
    // Within a cone down the road: one across a bend or behind the car is left alone.
    if (ahead > 2.0f && ahead < bestAhead && aside < 2.0f + 0.35f * ahead) {
      best = pickup;
      bestAhead = ahead;
    }
  }
  return best;
}

DriveDecision AutopilotDriver::Steer(engine::GameObject& car, game::AutopilotRoute& route, double now) {
  if (route_ != &route) {
    route_ = &route;
    progress_ = 0;
    stuckSince_ = reverseUntil_ = -1.0;
  }
  const std::vector<glm::vec3>& points = route.points;
  const engine::Transform& t = car.transform();
  const glm::vec3 at = t.position();
  // The route point nearest the car, searching a little ahead of the last one, so the bot never
  // jumps to a later stretch of road that happens to pass close by.
  int best = progress_;
  float bestDistance = glm::distance(points[std::size_t(progress_)], at);
  for (int i = progress_; i < std::min<int>(progress_ + 12, int(points.size())); ++i) {
    const float d = glm::distance(points[std::size_t(i)], at);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  progress_ = best;
  const auto* body = car.GetComponent<engine::Rigidbody>();
  const float speed = body != nullptr ? glm::dot(body->velocity(), t.forward()) : 0.0f;
  // Aim further ahead the faster the car goes.
  const float lookAhead = 7.0f + std::max(speed, 0.0f) * 0.7f;
  int target = progress_;
  while (target + 1 < int(points.size()) && glm::distance(points[std::size_t(target)], at) < lookAhead) ++target;
  // A part pickup on the road ahead is worth a swerve; the route takes over once it is behind.
  const game::PartCatcher* pickup = PickupAhead(t);
  const float turn = TurnTo(t, pickup != nullptr ? pickup->transform().position() : points[std::size_t(target)]);

  DriveDecision decision;
  if (now < reverseUntil_) {
    // Backing out: the wheels turned the other way, so the nose swings toward the road.
    decision.reverse = true;
    decision.left = turn > 0.0f;
    decision.right = turn < 0.0f;
    return decision;
  }
  const float bend = BendAhead(points, progress_, 25.0f + std::max(speed, 0.0f) * 1.2f);
  const bool sharp = bend > 0.9f;
  // On a toxic patch's slippery spell the tyres barely grip: no more speed than the car can
  // steer with, and no turbo.
  const auto* control = car.GetComponent<game::CarControll>();
  const bool slippery = control != nullptr && control->toxicPeriod();
  const bool tooFast = sharp && speed > 13.0f;
  decision.brake = tooFast && !slippery;
  decision.drive = !tooFast && !(slippery && speed > 12.0f);
  decision.turbo = !slippery && !sharp && bend < 0.15f && speed > 8.0f && std::abs(turn) < 0.08f;
  const float deadBand = 0.04f;
  decision.right = turn > deadBand;
  decision.left = turn < -deadBand;

  // Stuck against something: throttle held and hardly moving for two seconds.
  if (std::abs(speed) < 0.8f) {
    if (stuckSince_ < 0.0) stuckSince_ = now;
    if (now - stuckSince_ > 2.0) {
      engine::Log::Info("autopilot: stuck near route point {} ({:.0f}, {:.0f}, {:.0f}); backing out", progress_, at.x, at.y, at.z);
      reverseUntil_ = now + 2.2;
      stuckSince_ = -1.0;
    }
  } else {
    stuckSince_ = -1.0;
  }
  return decision;
}

}  // namespace app
