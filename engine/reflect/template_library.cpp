/*
 * Reads template files into object trees that are kept in loaded_ and copied on demand. Load,
 * Instantiate and a reader that meets a nested template end in Get, which answers from loaded_ or
 * reads the file through ReadDocument; that read can come back to Get for the templates inside,
 * with loading_ holding the paths still open. Get throws on failure, while Load and ReadText turn
 * the error into a LoadResult.
 */
#include "engine/reflect/template_library.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"

namespace engine {

TemplateLibrary::TemplateLibrary(ContentDirectory content, AssetRegistry* assets, const ProjectSettings* project)
    : content_(std::move(content)), assets_(assets), project_(project) {}

TemplateLibrary::~TemplateLibrary() {
  if (Runtime::Get() == nullptr) return;  // the runtime freed them with its scenes
  // A root may already have been destroyed elsewhere, in which case its Ref gives null.
  for (auto& [path, entry] : loaded_)
    if (GameObject* root = entry->root.get()) Object::DestroyImmediate(root);
}

LoadResult<GameObject*> TemplateLibrary::Load(const std::string& path) {
  return GuardLoadOf("templates/" + path + ".json", [&] { return &Get(path); });
}

GameObject& TemplateLibrary::Get(const std::string& path, ReadContext* requester) {
  if (const auto it = loaded_.find(path); it != loaded_.end()) {
    if (GameObject* root = it->second->root.get()) return *root;
    loaded_.erase(it);  // destroyed by someone: read it again
  }
  const std::string shown = "templates/" + path + ".json";
  // Does not return: Get goes on as if each check had passed, so a throw has to follow even if the
  // requester's Fail were to come back.
  auto fail = [&](const std::string& message) -> void {
    if (requester != nullptr) requester->Fail(message);
    throw LoadError(shown, "", "", message);
  };
  std::filesystem::path file;
  std::string error;
  if (!content_.Resolve("templates", path, ".json", file, error)) fail(error);
  if (loading_.count(path) != 0) fail("the template '" + path + "' contains itself");
  // loading_ has one path for each file still being read, so with 16 open the seventeenth is
  // refused.
  if (loading_.size() >= kMaxNesting)
    fail("templates hold instances of templates more than " + std::to_string(kMaxNesting) + " deep at '" + path + "'");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail("there is no template '" + path + "' (" + shown + ")");

  auto entry = std::make_unique<Entry>();
  entry->root = ReadDocument(path, AsValue(Unwrap(JsonFile::Read(file, shown))), &entry->record);
  GameObject& root = *entry->root;
  // Stored only after the read succeeded, so a bad file leaves no entry behind and the next call
  // tries again. The record was filled through a pointer into the Entry, which stays put when the
  // unique_ptr moves.
  loaded_.emplace(path, std::move(entry));
  return root;
}

LoadResult<GameObject*> TemplateLibrary::ReadText(const std::string& path, const std::string& text, SceneRecord* record) {
  const std::string shown = "templates/" + path + ".json";
  return GuardLoadOf(shown, [&] {
    if (!ContentDirectory::IsPlainPath(path)) throw LoadError(shown, "", "", "'" + path + "' is not a template path");
    if (loading_.count(path) != 0) throw LoadError(shown, "", "", "the template '" + path + "' contains itself");
    return ReadDocument(path, AsValue(Unwrap(JsonFile::Parse(text, shown))), record);
  });
}

GameObject* TemplateLibrary::ReadDocument(const std::string& path, const JsonValue& document, SceneRecord* record) {
  const std::string shown = "templates/" + path + ".json";
  loading_.insert(path);
  GameObject* root = nullptr;
  try {
    ReadContext context(shown);
    context.templates = this;
    context.assets = assets_;
    context.project = project_;
    root = SceneReader::ReadTemplate(AsJson(document), context, record);
  } catch (...) {
    // Without this a failed read would leave the path in loading_, and the next try would be told
    // that the template contains itself.
    loading_.erase(path);
    throw;
  }
  loading_.erase(path);
  return root;
}

GameObject* TemplateLibrary::Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                         Transform* parent) {
  LoadResult<GameObject*> original = Load(path);
  if (!original) {
    // A template the game asks for is content it needs: the scene does not go on without it.
    if (Runtime* runtime = Runtime::Get()) runtime->scenes().ReportBrokenContent(original.error().what());
    else Log::Error("cannot instantiate a template: {}", original.error().what());
    return nullptr;
  }
  return Object::Instantiate(**original, position, rotation, parent);
}

const std::string* TemplateLibrary::PathOf(const GameObject& object) const {
  // Only roots match, not their children. The pointer is to the map's key and lasts as long as
  // that entry.
  for (const auto& [path, entry] : loaded_)
    if (entry->root.get() == &object) return &path;
  return nullptr;
}

const SceneRecord* TemplateLibrary::RecordOf(const std::string& path) const {
  const auto it = loaded_.find(path);
  return it != loaded_.end() ? &it->second->record : nullptr;
}

}  // namespace engine
