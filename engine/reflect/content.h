// Content: the game's content/ folder opened as one whole: the project settings, the asset
// registry, the template library, and the scenes of the build order registered with the scene
// manager, each read from content/scenes/NAME.json when it loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/template_library.h"

namespace engine {

class GameObject;
class SceneManager;
class SceneRecord;

class Content : public Service<Content> {
 public:
  /// Reads content/project.json. Installs itself, its registry and its library
  /// (Content::Get(), AssetRegistry::Get(), TemplateLibrary::Get()) until it is destroyed.
  static LoadResult<std::unique_ptr<Content>> Open(std::filesystem::path root);
  ~Content();
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  /// $VORNHAUL_CONTENT_DIR, else the content/ folder of the source tree the program was built from.
  static std::filesystem::path DefaultRoot();

  const ContentDirectory& directory() const { return directory_; }
  const ProjectSettings& project() const { return project_; }
  /// For the command line's setting overrides, before anything reads them.
  ProjectSettings& project() { return project_; }
  AssetRegistry& assets() { return *assets_; }
  TemplateLibrary& templates() { return *templates_; }

  /// Registers every scene of the build order; a scene that fails to read leaves the current one.
  void RegisterScenes(SceneManager& scenes);
  /// Reads content/scenes/NAME.json into the scene being built.
  LoadResult<std::vector<GameObject*>> ReadScene(const std::string& name, SceneRecord* record = nullptr);
  /// The same from `text` standing in for the file: how the scene tool checks a file it was handed
  /// rather than found. `name` is the scene's name, as in ReadScene.
  LoadResult<std::vector<GameObject*>> ReadSceneText(const std::string& name, const std::string& text,
                                                     SceneRecord* record = nullptr);
  /// Every scene of the build order has its file, a file and not a folder: a scene is read only when
  /// the game goes to it, and a gap found then would leave the player stuck mid-career.
  LoadResult<void> CheckSceneFiles() const;
  /// Any file under content/, by its kind (scene, template, project settings, asset).
  LoadResult<void> ValidateFile(const std::string& relativePath, SceneRecord* record = nullptr);

 private:
  Content(ContentDirectory directory, ProjectSettings project);
  // The readers themselves; their faults unwind to the doors above.
  std::vector<GameObject*> ReadSceneNow(const std::string& name, SceneRecord* record);
  std::vector<GameObject*> ReadSceneDocument(const JsonValue& document, const std::string& shown, SceneRecord* record);
  void ValidateNow(const std::string& path, SceneRecord* record);

  /// The scene file's document, parsed now or kept from a read of the same file before.
  std::shared_ptr<const JsonValue> SceneDocument(const std::string& name, const std::string& shown);

  ContentDirectory directory_;
  ProjectSettings project_;
  // The parsed documents of the last scenes read, newest last: a career goes back and forth
  // between the garage and one level, and a reload of either skips reading and parsing its file.
  // A file written since (the scene tool's work) is read again.
  struct ParsedScene {
    std::string name;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::shared_ptr<const JsonValue> document;
  };
  static constexpr std::size_t kParsedScenesKept = 2;
  std::vector<ParsedScene> parsed_;
  std::unique_ptr<AssetRegistry> assets_;
  std::unique_ptr<TemplateLibrary> templates_;
  Service<AssetRegistry>::Scope assetsScope_{*assets_};
  Service<TemplateLibrary>::Scope templatesScope_{*templates_};
  Scope installed_{*this};
};

}  // namespace engine
