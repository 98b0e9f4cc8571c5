// SceneWriter: the JSON of a scene or a template, in the canonical form the reader takes: keys in a
// fixed order, values equal to the defaults left out, ids only on what something refers to (kept
// from the record when the objects were read from a file), template instances written as the
// template's path with the fields that differ from it.
#pragma once

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/reflect/json.h"
#include "engine/reflect/write_context.h"

namespace engine {

class Component;
class GameObject;
class Object;
class ProjectSettings;
class SceneRecord;
class TemplateLibrary;

class SceneWriter {
 public:
  SceneWriter(const TemplateLibrary* templates, const SceneRecord* record, const ProjectSettings* project)
      : templates_(templates), record_(record), project_(project) {}

  /// Throws std::runtime_error for what a file cannot hold (a reference to an object outside).
  Json WriteScene(const std::vector<GameObject*>& roots);
  Json WriteTemplate(const GameObject& root);

 private:
  struct Pending {
    const GameObject* object;
    Json components;  // plain objects: [{type, fields}]; instances: overrides
  };
  void Collect(const GameObject& object, const GameObject* instanceRoot, const std::string& path);
  void Prepare(const GameObject& object);
  Json Build(const GameObject& object);
  Json Reference(const Object& target);
  std::int64_t IdOf(const Object& object);
  Json CommonFields(const GameObject& object, bool withName, const GameObject* compareTo);
  Json Overrides(const GameObject& instance, const GameObject& original);
  void Diff(const GameObject& a, const GameObject& b, const std::string& path, Json& out,
            std::unordered_map<const Object*, const Object*>& map);
  static void MapTrees(const GameObject& original, const GameObject& copy,
                       std::unordered_map<const Object*, const Object*>& map);

  const TemplateLibrary* templates_;
  const SceneRecord* record_;
  const ProjectSettings* project_;
  struct Inside {
    const GameObject* root;
    std::string path;
  };
  std::unordered_map<const Object*, Inside> inside_;        // objects inside template instances
  std::unordered_map<const Object*, bool> inFile_;          // plain objects, their components, instance roots
  std::unordered_map<const Object*, std::int64_t> ids_;
  std::unordered_map<const GameObject*, Json> prepared_;
  std::int64_t nextId_ = 1;
  WriteContext context_;
};

}  // namespace engine
