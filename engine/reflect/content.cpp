/*
 * Opens a content root and reads its scene files into objects of the scene being built. The public
 * reads are doors: each runs an inner reader that reports a fault by throwing and hands the fault
 * back as a LoadResult. A scene goes from its name through SceneDocument, which finds, parses and
 * keeps the JSON, to ReadSceneDocument, which lends the reader the shared templates, assets and
 * settings. Validation picks a reader by the start of the path.
 */
#include "engine/reflect/content.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/json.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"

#ifndef VORNHAUL_SOURCE_CONTENT_DIR
#define VORNHAUL_SOURCE_CONTENT_DIR "content"
#endif

namespace engine {

LoadResult<std::unique_ptr<Content>> Content::Open(std::filesystem::path root) {
  ContentDirectory directory(std::move(root));
  LoadResult<ProjectSettings> project = ProjectSettings::Load(directory.root() / "project.json", "project.json");
  if (!project) return project.error();
  return std::unique_ptr<Content>(new Content(std::move(directory), std::move(*project)));
}

// The registry and library are built from the members, since the parameters are already moved
// from. The library gets pointers to the registry and the settings, so both must be declared
// before it and outlive it.
Content::Content(ContentDirectory directory, ProjectSettings project)
    : directory_(std::move(directory)),
      project_(std::move(project)),
      assets_(std::make_unique<AssetRegistry>(directory_)),
      templates_(std::make_unique<TemplateLibrary>(directory_, assets_.get(), &project_)) {}

Content::~Content() = default;

std::filesystem::path Content::DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv("VORNHAUL_CONTENT_DIR"); fromEnvironment != nullptr && *fromEnvironment)
    return fromEnvironment;
  return VORNHAUL_SOURCE_CONTENT_DIR;
}

LoadResult<std::vector<GameObject*>> Content::ReadScene(const std::string& name, SceneRecord* record) {
  return GuardLoadOf("scenes/" + name + ".json", [&] { return ReadSceneNow(name, record); });
}

std::vector<GameObject*> Content::ReadSceneNow(const std::string& name, SceneRecord* record) {
  const std::string shown = "scenes/" + name + ".json";
  // Holding the pointer keeps the document alive through the read even if parsed_ drops its entry.
  const std::shared_ptr<const JsonValue> document = SceneDocument(name, shown);
  return ReadSceneDocument(*document, shown, record);
}

std::shared_ptr<const JsonValue> Content::SceneDocument(const std::string& name, const std::string& shown) {
  std::filesystem::path file;
  std::string error;
  if (!directory_.Resolve("scenes", name, ".json", file, error)) throw LoadError(shown, "", "", error);
  std::error_code ec;
  // Time and size are taken before the parse: a file written in between is kept under its old
  // stamp, so the next read finds a difference and parses again.
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, ec);
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  const auto kept = std::find_if(parsed_.begin(), parsed_.end(), [&](const ParsedScene& p) { return p.name == name; });
  if (kept != parsed_.end()) {
    // The entry leaves the list either way: a match returns at the end as the newest, a stale one
    // is dropped. With [garage, level1], reading garage gives [level1, garage], and a new level2
    // then pushes out level1.
    ParsedScene again = std::move(*kept);
    parsed_.erase(kept);
    if (!ec && again.written == written && again.size == size) {
      parsed_.push_back(std::move(again));
      return parsed_.back().document;
    }
  }
  auto* json = new Json(Unwrap(JsonFile::Read(file, shown)));
  // Callers see only a JsonValue, so the deleter keeps the Json pointer and frees the object by
  // its real type.
  std::shared_ptr<const JsonValue> document(&AsValue(*json), [json](const JsonValue*) { delete json; });
  // A file whose time cannot be read is parsed every time rather than trusted.
  if (!ec) {
    if (parsed_.size() == kParsedScenesKept) parsed_.erase(parsed_.begin());
    parsed_.push_back({name, written, size, document});
  }
  return document;
}

LoadResult<std::vector<GameObject*>> Content::ReadSceneText(const std::string& name, const std::string& text,
                                                            SceneRecord* record) {
  const std::string shown = "scenes/" + name + ".json";
  // The parsed temporary lives until the whole expression is done, so it can go by reference. It
  // is not put in parsed_, where a later ReadScene would look for the file's own document.
  return GuardLoadOf(shown, [&] { return ReadSceneDocument(AsValue(Unwrap(JsonFile::Parse(text, shown))), shown, record); });
}

std::vector<GameObject*> Content::ReadSceneDocument(const JsonValue& document, const std::string& shown,
                                                   SceneRecord* record) {
  ReadContext context(shown);
  context.templates = templates_.get();
  context.assets = assets_.get();
  context.project = &project_;
  return SceneReader::ReadScene(AsJson(document), context, record);
}

void Content::RegisterScenes(SceneManager& scenes) {
  for (const std::string& name : project_.scenes()) {
    // The callback captures this Content, which must outlive any call the manager makes to it.
    scenes.Register(name, [this, name](Scene&, std::string& error) {
      LoadResult<std::vector<GameObject*>> roots = ReadScene(name);
      if (!roots) error = roots.error().what();
      return roots.ok();
    });
  }
}

LoadResult<void> Content::CheckSceneFiles() const {
  for (const std::string& name : project_.scenes()) {
    const std::string shown = "scenes/" + name + ".json";
    std::filesystem::path file;
    std::string error;
    std::error_code ec;
    if (!directory_.Resolve("scenes", name, ".json", file, error)) {
      // The refusal as the read would give it.
    } else if (std::filesystem::is_directory(file, ec)) {
      error = "the scene '" + name + "' of the build order is a folder, " + shown + ", not a file";
    } else if (!std::filesystem::is_regular_file(file, ec)) {
      error = "the scene '" + name + "' of the build order has no file " + shown;
    }
    if (!error.empty()) return LoadError("project.json", "", "scenes", error);
  }
  return {};
}

LoadResult<void> Content::ValidateFile(const std::string& path, SceneRecord* record) {
  return GuardLoad(path, [&] { ValidateNow(path, record); });
}

void Content::ValidateNow(const std::string& path, SceneRecord* record) {
  // Cuts the folder with its slash, then the extension: "templates/cars/car1.json" loses 10
  // characters in front and 5 behind, leaving "cars/car1".
  auto stem = [&](std::string_view folder) {
    std::string rest = path.substr(folder.size() + 1);
    if (rest.size() < 5 || rest.compare(rest.size() - 5, 5, ".json") != 0)
      throw LoadError(path, "", "", "is not a .json file");
    return rest.substr(0, rest.size() - 5);
  };
  if (path == "project.json") {
    // Loaded only to raise its faults; project_ stays as it was.
    Unwrap(ProjectSettings::Load(directory_.root() / path, path));
  } else if (path.rfind("scenes/", 0) == 0) {
    // Read where nothing wakes: a scene's behaviours must not act while it is only checked.
    const std::string scene = stem("scenes");
    SceneManager::Get()->BuildOffstage([&] { ReadSceneNow(scene, record); });
  } else if (path.rfind("templates/", 0) == 0) {
    templates_->Get(stem("templates"));
  } else {
    Unwrap(assets_->LoadFile(path));
  }
}

}  // namespace engine
