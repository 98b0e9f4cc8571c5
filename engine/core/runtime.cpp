#include "engine/core/runtime.h"

#include <chrono>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/clone_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/subsystem.h"

namespace engine {

Runtime::Runtime(float fixedDeltaTime)
    : routines_(time_), lifecycle_(routines_), scenes_(*this) {
  time_.fixedDeltaTime = fixedDeltaTime;
  time_.maximumDeltaTime = fixedDeltaTime * kMaxStepsPerFrame;
}

Runtime::~Runtime() {
  // Subsystems are not told about the objects of a shutdown; they may be gone already.
  subsystems_.clear();
  scenes_.UnloadAll();
  FreePending();
  // Whatever is left (objects created by the last OnDestroy callbacks) goes without callbacks.
  while (!objects_.empty()) {
    GameObject* go = objects_.back().get();
    while (go->transform_.parent_ != nullptr) go = &go->transform_.parent_->gameObject();
    go->transform_.DetachFromParent();
    DeleteTree(*go);
  }
}

void Runtime::AddSubsystem(Subsystem* subsystem) { subsystems_.push_back(subsystem); }

void Runtime::RemoveSubsystem(Subsystem* subsystem) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), subsystem), subsystems_.end());
}

void Runtime::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

namespace {
using ProfileClock = std::chrono::steady_clock;
double MsSince(ProfileClock::time_point start) {
  return std::chrono::duration<double, std::milli>(ProfileClock::now() - start).count();
}
}  // namespace

void Runtime::Frame(double unscaledDeltaSeconds) {
  const ProfileClock::time_point frameStart = ProfileClock::now();
  building_ = FrameProfile{};
  // The clock: a frame never advances the game by more than the physics can catch up with.
  double unscaled = std::clamp(unscaledDeltaSeconds, 0.0, double(time_.maximumDeltaTime));
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  Log::SetClock(time_.frameCount, time_.time);

  // Behaviours made since the last frame (a scene load, a spawn between frames) start before
  // input reaches them: a key held on a level's first frame finds its car ready.
  ProfileClock::time_point game = ProfileClock::now();
  lifecycle_.FlushStarts();
  building_.gameCodeMs += MsSince(game);
  // 1. Platform events and input.
  for (Subsystem* s : subsystems_) s->FrameStart();
  // Delayed destroys whose time has come take effect before anything else sees the world.
  if (!delayed_.empty()) {
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      if (it->due <= time_.time) {
        due.push_back(*it);
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
    for (const Delayed& d : due)
      if (Object* o = ObjectRegistry::Find(d.id)) TakeEffect(*o);
  }
  // 2. Work that other threads handed to the main thread.
  dispatcher_.Drain();
  // 3. Physics steps.
  RunPhysicsSteps();
  // 4. Update, routines, navigation and animation, LateUpdate.
  game = ProfileClock::now();
  lifecycle_.FlushStarts();
  lifecycle_.UpdateAll();
  routines_.AfterUpdate();
  building_.gameCodeMs += MsSince(game);
  for (Subsystem* s : subsystems_) s->AfterUpdate(time_.deltaTime);
  game = ProfileClock::now();
  lifecycle_.LateUpdateAll();
  building_.gameCodeMs += MsSince(game);
  for (Subsystem* s : subsystems_) s->AfterLateUpdate(time_.deltaTime);
  // 5. Render.
  for (Subsystem* s : subsystems_) s->Render();
  // 6. End of frame: free what was destroyed, switch scenes, let subsystems save.
  FreePending();
  scenes_.EndOfFrame();
  FreePending();
  lifecycle_.Compact();
  for (Subsystem* s : subsystems_) s->EndOfFrame();
  building_.frameMs = MsSince(frameStart);
  profile_ = building_;
}

void Runtime::RunPhysicsSteps() {
  const double step = time_.fixedDeltaTime;
  time_.accumulator += time_.deltaTime;
  int steps = 0;
  // A microsecond of slack, so that float rounding of the clock never drops a step.
  while (time_.accumulator + 1e-6 >= step && steps < kMaxStepsPerFrame) {
    time_.accumulator -= step;
    ++steps;
    ProfileClock::time_point game = ProfileClock::now();
    lifecycle_.FlushStarts();
    time_.inFixedStep = true;
    time_.fixedTime += step;
    lifecycle_.FixedUpdateAll();
    building_.gameCodeMs += MsSince(game);
    const ProfileClock::time_point physics = ProfileClock::now();
    for (Subsystem* s : subsystems_) s->PhysicsStep(static_cast<float>(step));
    building_.physicsMs += MsSince(physics);
    ++building_.physicsSteps;
    ++time_.fixedStepCount;
    game = ProfileClock::now();
    routines_.AfterFixedStep();
    building_.gameCodeMs += MsSince(game);
    time_.inFixedStep = false;
  }
  // Time the physics could not catch up with in five steps is dropped, not carried forward.
  if (time_.accumulator >= step) time_.accumulator = std::fmod(time_.accumulator, step);
  if (time_.accumulator < 0.0) time_.accumulator = 0.0;
}

// ---- objects ----

GameObject* Runtime::CreateObject(std::string name, Scene& scene, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->storeIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    go->scene_ = parent->gameObject().scene_;
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
  } else {
    go->scene_ = &scene;
    scene.AddRoot(go);
  }
  lifecycle_.RefreshActive(*go);
  return go;
}

void Runtime::SetScene(GameObject& root, Scene* scene) {
  root.Walk([&](GameObject& go) {
    go.scene_ = scene;
    return true;
  });
}

GameObject* Runtime::CloneTree(const GameObject& source, Transform* parent) {
  GameObject* copy = CreateObject(source.name_, scenes_.templateScene(), parent);
  copy->tag_ = source.tag_;
  copy->layer_ = source.layer_;
  copy->activeSelf_ = source.activeSelf_;
  copy->transform_.localPosition_ = source.transform_.localPosition_;
  copy->transform_.localRotation_ = source.transform_.localRotation_;
  copy->transform_.localScale_ = source.transform_.localScale_;
  copy->transform_.MarkDirty();
  CloneContext& context = *CloneContext::active();
  context.Map(source.id(), copy->id());
  context.Map(source.transform_.id(), copy->transform_.id());
  for (const auto& component : source.components_) {
    const Component::CloneFn cloneFn = Component::CloneFor(*component);
    std::unique_ptr<Component> clone = cloneFn(*component);
    context.Map(component->id(), clone->id());
    copy->AttachComponent(std::move(clone), component->clone_);
  }
  for (Transform* child : source.transform_.children_) CloneTree(child->gameObject(), &copy->transform_);
  return copy;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
  GameObject* copy;
  {
    // Built outside every scene first, so that nothing runs until the copy is complete and its
    // handles point where they should.
    CloneContext context;
    copy = CloneTree(original, nullptr);
    context.Remap();
  }
  copy->name_ = original.name_ + "(Clone)";
  scenes_.templateScene().RemoveRoot(copy);
  Scene* scene = parent != nullptr ? parent->gameObject().scene_ : &scenes_.creationScene();
  SetScene(*copy, scene);
  if (parent != nullptr) {
    copy->transform_.parent_ = parent;
    parent->children_.push_back(&copy->transform_);
  } else {
    scene->AddRoot(copy);
  }
  copy->transform_.MarkDirty();
  if (position != nullptr) copy->transform_.SetPositionAndRotation(*position, *rotation);
  if (instantiateObserver_) instantiateObserver_(original, *copy);
  lifecycle_.RefreshActive(*copy);
  return copy;
}

void Runtime::Destroy(Object* object, float delay) {
  if (object == nullptr) return;
  if (delay > 0.0f) {
    delayed_.push_back({object->id(), time_.time + double(delay)});
    return;
  }
  TakeEffect(*object);
}

void Runtime::TakeEffect(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    if (go->destroyPending_) return;
    go->Walk([&](GameObject& g) {
      g.destroyPending_ = true;
      g.transform_.destroyPending_ = true;
      for (auto& c : g.components_) c->destroyPending_ = true;
      for (Subsystem* s : subsystems_) s->OnDestroyEffect(g);
      return true;
    });
    pendingFree_.push_back(go->id());
    return;
  }
  auto& component = static_cast<Component&>(object);
  if (dynamic_cast<Transform*>(&component) != nullptr) {
    Log::Error("'{}': a Transform cannot be destroyed; destroy its object", component.name());
    return;
  }
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  for (Subsystem* s : subsystems_) s->OnDestroyEffect(component);
  pendingFree_.push_back(component.id());
}

void Runtime::FreePending() {
  while (!pendingFree_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingFree_);
    for (ObjectId id : batch) {
      Object* object = ObjectRegistry::Find(id);
      if (object == nullptr) continue;  // freed with an ancestor already
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        Free(*go, true);
      } else {
        Free(static_cast<Component&>(*object), true);
      }
    }
  }
}

void Runtime::DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    TakeEffect(*go);
    Free(*go, true);
  } else if (dynamic_cast<Transform*>(object) == nullptr) {
    auto& component = static_cast<Component&>(*object);
    TakeEffect(component);
    Free(component, true);
  } else {
    TakeEffect(*object);  // logs the refusal
  }
}

void Runtime::TeardownTree(GameObject& go) {
  // Children first would leave a parent's OnDisable looking at freed children; the engine
  // tears down top-down, the way the hierarchy was built.
  bool wasActive = go.activeInHierarchy_;
  go.activeInHierarchy_ = false;
  for (std::size_t i = 1; i < go.componentCount(); ++i) {
    if (auto* b = Behaviour::Of(go.GetComponentAt(i))) {
      if (wasActive) routines_.StopAll(*b);
      lifecycle_.Teardown(*b);
    }
  }
  for (std::size_t i = 0; i < go.transform_.childCount(); ++i) TeardownTree(go.transform_.GetChild(i)->gameObject());
}

void Runtime::Free(GameObject& go, bool withCallbacks) {
  if (withCallbacks) TeardownTree(go);
  go.transform_.DetachFromParent();
  DeleteTree(go);
}

void Runtime::DeleteTree(GameObject& go) {
  // `go` is already detached from its parent or its scene's roots.
  while (!go.transform_.children_.empty()) {
    Transform* child = go.transform_.children_.back();
    go.transform_.children_.pop_back();
    child->parent_ = nullptr;
    DeleteTree(child->gameObject());
  }
  for (auto& c : go.components_)
    if (auto* b = Behaviour::Of(c.get())) lifecycle_.Forget(*b);
  std::size_t index = go.storeIndex_;
  assert(objects_[index].get() == &go);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();  // frees the object and its components
}

void Runtime::Free(Component& component, bool withCallbacks) {
  if (auto* b = Behaviour::Of(&component)) {
    if (withCallbacks) lifecycle_.Teardown(*b);
    lifecycle_.Forget(*b);
  }
  auto& list = component.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  if (object->transform_.parent_ != nullptr) {
    Log::Warn("DontDestroyOnLoad: '{}' is not a root object; it is moved to the root first", object->name());
    object->transform_.SetParent(nullptr, true);
  }
  Scene& persistent = scenes_.persistentScene();
  if (object->scene_ == &persistent) return;
  if (object->scene_ != nullptr) object->scene_->RemoveRoot(object);
  SetScene(*object, &persistent);
  persistent.AddRoot(object);
  lifecycle_.RefreshActive(*object);
}

void Runtime::FreeScene(Scene& scene, bool withCallbacks) {
  // Objects that OnDestroy callbacks make in this scene go the same way, in the next round.
  while (!scene.roots_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(scene.roots_);
    std::vector<ObjectId> ids;
    ids.reserve(roots.size());
    for (GameObject* root : roots) ids.push_back(root->id());
    for (ObjectId id : ids) {
      auto* root = static_cast<GameObject*>(ObjectRegistry::Find(id));
      if (root == nullptr) continue;
      TakeEffect(*root);
      if (withCallbacks) TeardownTree(*root);
    }
    for (ObjectId id : ids) {
      auto* root = static_cast<GameObject*>(ObjectRegistry::Find(id));
      if (root == nullptr) continue;
      if (root->transform_.parent_ != nullptr) {
        root->transform_.DetachFromParent();  // a callback moved it under another object
      } else {
        scene.RemoveRoot(root);  // a callback may have made it a root again
      }
      DeleteTree(*root);
    }
    FreePending();
  }
}

}  // namespace engine
