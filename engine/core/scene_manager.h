// SceneManager: the scenes in build order (index 0 is the first scene the game shows), scene
// loads by name or index at the end of the frame, asynchronous loads with progress, and the
// persistent scene that no load removes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"
#include "engine/core/service.h"

namespace engine {

class Runtime;

/// Creates a scene's objects (they receive no callbacks until the scene is active). Returns false
/// with a message when the scene cannot be built; the load then stops and nothing of it remains.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

/// The running world's scene manager is SceneManager::Get() (its runtime installs it).
class SceneManager : public Service<SceneManager> {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  /// Appends a scene to the build order and returns its index.
  int Register(std::string name, SceneBuilder builder);
  int sceneCount() const { return static_cast<int>(entries_.size()); }
  /// -1 for a name that is not registered.
  int IndexOf(std::string_view name) const;
  const std::string& NameAt(int index) const { return entries_.at(static_cast<std::size_t>(index)).name; }

  /// Replaces the active scene at the end of this frame. An unknown scene is logged and ignored.
  void LoadScene(std::string_view name);
  void LoadScene(int index);
  /// Like LoadScene, spread over frames, with progress; the switch happens when it is done.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  /// The asynchronous load under way, for a loading panel to show its progress; null when none is.
  std::shared_ptr<const AsyncOperation> pendingLoad() const {
    return request_ ? std::shared_ptr<const AsyncOperation>(request_->operation) : nullptr;
  }
  /// Loads at once; for the start of the program and for tests. False with `error` on failure.
  bool LoadNow(int index, std::string* error = nullptr);

  Scene& activeScene() { return *active_; }
  const std::string& activeSceneName() const { return active_->name(); }
  Scene& persistentScene() { return *persistent_; }
  Scene& templateScene() { return *templates_; }
  /// Where new objects go: the scene being built during a load, else the active scene.
  Scene& creationScene() { return building_ != nullptr ? *building_ : *active_; }
  /// The loaded scenes in search order: the active one, then the persistent one; while a level tool
  /// edits a scene, that one alone.
  std::vector<Scene*> loadedScenes() {
    if (editing_ != nullptr) return {editing_};
    return {active_.get(), persistent_.get()};
  }

  /// Called after each scene load, once the new scene's objects are awake and enabled: services
  /// that a scene brings with it (its navigation mesh) hook in here.
  void AddLoadedListener(std::function<void(Scene&)> listener) { loadedListeners_.push_back(std::move(listener)); }

  /// Runs `build` with a scratch scene as the place new objects go, then frees what it made
  /// without a callback: reading a scene only to check it (the scene tool) wakes nothing in it.
  void BuildOffstage(const std::function<void()>& build);
  /// Runs `edit` with a scratch scene that is the place new objects go and the only one searches
  /// see; `Activate` then makes what was read active without waking it (isEditing). Freed after
  /// without a callback. For level tools that run a scene's operations on it and write it back.
  void EditOffstage(const std::function<void(Scene&)>& edit);
  /// Marks `root` and its children active as their own flags say, running no callback; only for
  /// the roots of the scene EditOffstage has open.
  void Activate(GameObject& root);

  /// Content that a component of a scene needs (its controls, a template, an asset) did not load;
  /// `what` names the file and the fault. Callbacks never throw: this is how they say a scene
  /// cannot go on. A fault found while a scene wakes (Awake, OnEnable) fails that load and frees
  /// the scene, so nothing runs half-made; one found later (in Start, in a copy made during play)
  /// is kept in brokenContent() for the program to stop on.
  void ReportBrokenContent(std::string what);
  struct BrokenContent {
    std::string scene;  // the scene that was starting or active when it was found
    std::string what;
  };
  /// Every fault reported so far, oldest first.
  const std::vector<BrokenContent>& brokenContent() const { return brokenContent_; }

  /// Step 6 of the frame: performs the requested load, if any.
  void EndOfFrame();
  /// Frees every scene, with callbacks; when the program ends.
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int index = -1;
    std::shared_ptr<AsyncOperation> operation;
    bool prepared = false;
  };
  void Enqueue(int index, std::shared_ptr<AsyncOperation> operation);
  bool Switch(int index, std::string& error);

  Runtime& runtime_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* building_ = nullptr;
  Scene* editing_ = nullptr;
  std::optional<PendingLoad> request_;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
  std::vector<BrokenContent> brokenContent_;
};

}  // namespace engine
