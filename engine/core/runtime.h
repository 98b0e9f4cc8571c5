// Runtime: the engine's world and frame loop. It owns every game object, the scenes, the clock,
// the routines and the main-thread dispatcher, and runs one frame in the engine's fixed order.
// The program and each test make their own; constructing one installs it (and its clock, routines
// and scenes) as the current one until it is destroyed, when the previous one is current again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/lifecycle.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/object_registry.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class Subsystem;
class Transform;

/// Where the last frame's time went, measured on the machine's clock for reports and the
/// overlay (never used to advance the game).
struct FrameProfile {
  double frameMs = 0.0;
  /// The subsystems' physics steps (Bullet, wheels).
  double physicsMs = 0.0;
  /// The behaviours' FixedUpdate, Update and LateUpdate and the routines.
  double gameCodeMs = 0.0;
  int physicsSteps = 0;
};

class Runtime : public Service<Runtime> {
 public:
  static constexpr int kMaxStepsPerFrame = 5;

  explicit Runtime(float fixedDeltaTime = 0.02f);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// One whole frame that advances the clock by `unscaledDeltaSeconds` (clamped to
  /// maximumDeltaTime): events, dispatch, physics steps, Update, LateUpdate, render, end of frame.
  void Frame(double unscaledDeltaSeconds);
  /// Runs `frames` frames of `dt` each; for tests and headless runs.
  void RunFrames(int frames, double dt = 1.0 / 60.0);

  /// Subsystems are driven in the order they were added; the caller keeps them alive.
  void AddSubsystem(Subsystem* subsystem);
  void RemoveSubsystem(Subsystem* subsystem);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  /// The game's random numbers (Random::Get() while this runtime is installed); `--seed` seeds it.
  Random& random() { return random_; }
  Lifecycle& lifecycle() { return lifecycle_; }

  const FrameProfile& lastFrameProfile() const { return profile_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Object operations behind GameObject and Object.
  GameObject* CreateObject(std::string name, Scene& scene, Transform* parent);
  GameObject* Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation);
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  /// Told of each copy Instantiate makes and what it copied (none when empty): a level tool writes
  /// the copies of templates it made back to the file as instances of them.
  using InstantiateObserver = std::function<void(const GameObject& original, GameObject& copy)>;
  void SetInstantiateObserver(InstantiateObserver observer) { instantiateObserver_ = std::move(observer); }
  void DontDestroyOnLoad(GameObject* object);
  /// Frees a whole scene's objects; with callbacks (OnDisable, OnDestroy) when it was loaded.
  void FreeScene(Scene& scene, bool withCallbacks);
  std::size_t objectCount() const { return objects_.size(); }

 private:
  struct Delayed {
    ObjectId id;
    double due;
  };
  void RunPhysicsSteps();
  void TakeEffect(Object& object);
  void FreePending();
  void Free(GameObject& object, bool withCallbacks);
  void Free(Component& component, bool withCallbacks);
  void TeardownTree(GameObject& object);
  void DeleteTree(GameObject& object);
  GameObject* CloneTree(const GameObject& source, Transform* parent);
  static void SetScene(GameObject& root, Scene* scene);

  TimeState time_;
  RoutineScheduler routines_;
  Lifecycle lifecycle_;
  MainThreadDispatcher dispatcher_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  SceneManager scenes_;
  std::vector<Subsystem*> subsystems_;
  FrameProfile profile_;
  FrameProfile building_;
  std::vector<Delayed> delayed_;
  std::vector<ObjectId> pendingFree_;
  bool quitRequested_ = false;
  InstantiateObserver instantiateObserver_;
  // Last, so the runtime is installed only once whole and stays installed through its destructor.
  Random random_;
  Service<TimeState>::Scope timeScope_{time_};
  Service<Random>::Scope randomScope_{random_};
  Service<SceneManager>::Scope scenesScope_{scenes_};
  Scope installed_{*this};
};

}  // namespace engine
