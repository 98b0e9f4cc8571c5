/*
 * Takes scene load requests and carries them out. LoadScene and LoadSceneAsync check the name or
 * index and leave one request, which EndOfFrame hands to Switch; LoadNow calls Switch directly.
 * Switch builds the next scene beside the old one, frees the old one once the build has succeeded,
 * then wakes the new roots and tells the listeners. building_ steers where new objects go
 * meanwhile, and BuildOffstage and EditOffstage borrow it for scratch scenes.
 */
#include "engine/core/scene_manager.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates_(std::make_unique<Scene>("Templates", -1)) {
  // The nameless scene with index -1 gives activeScene() something to return until the first load.
  // templates_ is left unmarked, so what it holds runs no callbacks.
  active_->loaded_ = true;
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, SceneBuilder builder) {
  entries_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(entries_.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named '{}' in the build order", name);
    return;
  }
  Enqueue(index, nullptr);
}

void SceneManager::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::Error("LoadScene: no scene with index {} (there are {})", index, sceneCount());
    return;
  }
  Enqueue(index, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = IndexOf(name);
  auto operation = std::make_shared<AsyncOperation>();
  // The caller gets a finished operation with the message, not null, so waiting on it ends at
  // once.
  if (index < 0) {
    Log::Error("LoadSceneAsync: no scene named '{}' in the build order", name);
    operation->Finish("no scene named '" + std::string(name) + "'");
    return operation;
  }
  Enqueue(index, operation);
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  if (index < 0 || index >= sceneCount()) {
    auto operation = std::make_shared<AsyncOperation>();
    Log::Error("LoadSceneAsync: no scene with index {}", index);
    operation->Finish("no scene with index " + std::to_string(index));
    return operation;
  }
  return LoadSceneAsync(NameAt(index));
}

void SceneManager::Enqueue(int index, std::shared_ptr<AsyncOperation> operation) {
  if (request_ && request_->operation && !request_->operation->isDone()) {
    // The later request wins; the earlier one is told that it will not happen.
    request_->operation->Finish("superseded by a load of '" + NameAt(index) + "'");
  }
  request_ = {index, std::move(operation), false};
}

// An asynchronous load takes at least two calls: the first sets progress to 0.9 and returns, a
// later one switches once allowSceneActivation is true. A plain load switches in the first.
void SceneManager::EndOfFrame() {
  if (!request_) return;
  if (request_->operation) {
    // An asynchronous load shows its progress for at least one frame before it switches.
    if (!request_->prepared) {
      request_->prepared = true;
      request_->operation->progress_ = 0.9f;
      return;
    }
    if (!request_->operation->allowSceneActivation) return;
  }
  // Taken out before Switch, because Awake or a listener may ask for another load; that request
  // then stays for the next EndOfFrame instead of being wiped here.
  auto request = std::move(*request_);
  request_.reset();
  std::string error;
  bool ok = Switch(request.index, error);
  if (request.operation) request.operation->Finish(ok ? std::string() : error);
}

// Leaves request_ alone, so a load already asked for still waits for the end of the frame. The
// error is written on failure only.
bool SceneManager::LoadNow(int index, std::string* error) {
  std::string message;
  if (index < 0 || index >= sceneCount()) {
    message = "no scene with index " + std::to_string(index);
  } else if (Switch(index, message)) {
    return true;
  }
  if (error != nullptr) *error = message;
  return false;
}

bool SceneManager::Switch(int index, std::string& error) {
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  // Timed for the log only: how long a load takes is the player's wait, never the game's business.
  const auto started = std::chrono::steady_clock::now();
  auto next = std::make_unique<Scene>(entry.name, index);
  building_ = next.get();
  bool ok = false;
  try {
    ok = entry.builder(*next, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  building_ = nullptr;
  if (!ok) {
    if (error.empty()) error = "the scene could not be built";
    Log::Error("scene '{}' did not load: {}", entry.name, error);
    // The old scene has not been touched yet, so it stays active after a failed build; the
    // half-built objects go without callbacks.
    runtime_.FreeScene(*next, false);
    return false;
  }
  const auto built = std::chrono::steady_clock::now();
  runtime_.FreeScene(*active_, true);
  active_ = std::move(next);
  active_->loaded_ = true;
  // Everything exists now; Awake and OnEnable run over it in hierarchy order.
  const std::size_t faultsBefore = brokenContent_.size();
  // A copy, since callbacks may add or remove roots, and that would invalidate a loop over roots_
  // itself.
  std::vector<GameObject*> roots = active_->roots_;
  for (GameObject* root : roots) runtime_.lifecycle().RefreshActive(*root);
  if (brokenContent_.size() > faultsBefore) {
    // A car without its controls would stand in a level that looks started: the scene goes
    // instead, and the load fails with the first fault (the log has every one).
    error = brokenContent_[faultsBefore].what;
    // With 2 faults before and 5 now, the error is the text of entry 2, and more is 5 - 2 - 1 = 2.
    const std::size_t more = brokenContent_.size() - faultsBefore - 1;
    if (more > 0) error += " (and " + std::to_string(more) + " more)";
    Log::Error("scene '{}' did not start: {}", entry.name, error);
    runtime_.FreeScene(*active_, true);
    // The old scene is already gone, so an empty one takes its place and active_ stays usable.
    active_ = std::make_unique<Scene>("", -1);
    active_->loaded_ = true;
    return false;
  }
  const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
  Log::Info("scene '{}' loaded ({} root objects): built in {:.1f} ms, old scene freed and new one woken in {:.1f} ms",
            active_->name(), active_->roots_.size(), ms(started, built), ms(built, std::chrono::steady_clock::now()));
  for (const auto& listener : loadedListeners_) listener(*active_);
  return true;
}

void SceneManager::ReportBrokenContent(std::string what) {
  // While a new scene wakes, building_ is null and active_ is already that scene, so the fault
  // still carries the right name.
  const std::string& scene = building_ != nullptr ? building_->name() : active_->name();
  Log::Error("broken content in the scene '{}': {}", scene, what);
  brokenContent_.push_back({scene, std::move(what)});
}

void SceneManager::BuildOffstage(const std::function<void()>& build) {
  Scene scratch("(offstage)", -1);
  Scene* const outer = building_;
  building_ = &scratch;
  try {
    build();
  } catch (...) {
    building_ = outer;
    // The scratch scene lives on this stack frame, so its objects must be freed before the
    // exception leaves.
    runtime_.FreeScene(scratch, false);
    throw;
  }
  building_ = outer;
  runtime_.FreeScene(scratch, false);
}

void SceneManager::EditOffstage(const std::function<void(Scene&)>& edit) {
  Scene scratch("(editing)", -1);
  scratch.editing_ = true;
  Scene* const outer = building_;
  building_ = &scratch;
  editing_ = &scratch;
  auto restore = [&] {
    building_ = outer;
    editing_ = nullptr;
    runtime_.FreeScene(scratch, false);
  };
  try {
    edit(scratch);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// A root outside an editing scene is ignored, since RefreshActive could run its callbacks there.
void SceneManager::Activate(GameObject& root) {
  if (root.scene() != nullptr && root.scene()->isEditing()) runtime_.lifecycle().RefreshActive(root);
}

void SceneManager::UnloadAll() {
  request_.reset();
  runtime_.FreeScene(*active_, true);
  runtime_.FreeScene(*persistent_, true);
  runtime_.FreeScene(*templates_, false);
}

}  // namespace engine
