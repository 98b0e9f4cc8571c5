// TemplateLibrary: the templates of content/templates/**.json, each loaded once, on first use, and
// kept outside every scene; Instantiate by path copies one into the active scene.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/scene_record.h"

namespace engine {

class AssetRegistry;
class GameObject;
class ProjectSettings;
class ReadContext;
class Transform;

class TemplateLibrary : public Service<TemplateLibrary> {
 public:
  /// Templates whose objects hold instances of templates, and so on: each file read inside the
  /// last. Real templates nest two or three deep; a chain far longer is a broken or hostile folder.
  static constexpr std::size_t kMaxNesting = 16;

  TemplateLibrary(ContentDirectory content, AssetRegistry* assets, const ProjectSettings* project);
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  /// The template at "cars/car1" (content/templates/cars/car1.json), loaded on first use, or the
  /// error: a missing template or a loop, else the template file's own.
  LoadResult<GameObject*> Load(const std::string& path);
  /// The same from inside a file being read (a template instance, a reference to a template):
  /// the faults are the requester's, at its place, and unwind to that file's door. Also for a
  /// template known to be loaded already.
  GameObject& Get(const std::string& path, ReadContext* requester = nullptr);
  /// Reads `text` as the template at `path` would be read, without keeping it: the caller owns the
  /// root (Object::DestroyImmediate). For checking a file the library has not been asked for.
  LoadResult<GameObject*> ReadText(const std::string& path, const std::string& text, SceneRecord* record = nullptr);
  /// A copy of the template in the active scene, named after it with "(Clone)"; null when the
  /// template cannot be loaded, which is reported as the scene's broken content.
  GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  /// The path of a loaded template's root, or null for any other object.
  const std::string* PathOf(const GameObject& object) const;
  const SceneRecord* RecordOf(const std::string& path) const;
  const ContentDirectory& content() const { return content_; }

  /// The library of the open content (installed by Content), or null.
  using Service<TemplateLibrary>::Get;

 private:
  struct Entry {
    Ref<GameObject> root;
    SceneRecord record;
  };
  ContentDirectory content_;
  AssetRegistry* assets_;
  const ProjectSettings* project_;
  // Reads one template file's document while `path` counts as being loaded (the loop check).
  GameObject* ReadDocument(const std::string& path, const JsonValue& document, SceneRecord* record);

  std::map<std::string, std::unique_ptr<Entry>, std::less<>> loaded_;
  std::set<std::string, std::less<>> loading_;
};

}  // namespace engine
