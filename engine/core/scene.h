// Scene: one loaded set of root objects. The active scene holds the level or the garage; the
// persistent scene holds what DontDestroyOnLoad kept; templates live in a scene that never loads.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  /// Loaded scenes run callbacks; a scene that is being built or holds templates does not.
  bool isLoaded() const { return loaded_; }
  /// A scene a level tool has open: its objects are active and found by searches as in a run, but
  /// none of their callbacks runs, so what is written back is what was read plus the tool's edits.
  bool isEditing() const { return editing_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Runtime;
  friend class SceneManager;
  friend class Transform;
  void AddRoot(GameObject* object) { roots_.push_back(object); }
  void RemoveRoot(GameObject* object);

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool editing_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
