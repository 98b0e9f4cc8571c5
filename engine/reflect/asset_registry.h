// AssetRegistry: assets addressed by path ("curves/engine_pitch", later "materials/red",
// "meshes/barrel", "sounds/engine"), each loaded once and shared. The first part of the path names
// the kind; every kind registers its folder, file extension, C++ type and loader.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/service.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/read_context.h"

namespace engine {

class ReadContext;

class AssetRegistry : public Service<AssetRegistry> {
 public:
  /// Loads the asset in `file`. A kind's loader runs inside the registry's door: it leaves a bad
  /// file by throwing LoadError (shownName names the file), which Load turns into the result.
  using Loader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& shownName,
                                                     AssetRegistry& registry)>;
  struct Kind {
    std::string folder;
    std::string extension;
    std::type_index type;
    std::string typeName;
    Loader load;
    /// Extensions of the files beside the kind's files that those may name (a sound's .wav): they
    /// belong in the folder though they are never loaded by a path of their own.
    std::vector<std::string> companions = {};
  };

  explicit AssetRegistry(ContentDirectory content) : content_(std::move(content)) {}

  /// A kind for every file under content/<folder>/ ending in `extension`.
  static void RegisterKind(Kind kind);
  /// A kind whose files are the JSON of a struct registered with VORNHAUL_STRUCT. When the struct
  /// has `void Check(ReadContext&) const`, it runs on the read values: a rule between fields or a
  /// range goes there and fails through the context, at the field it names.
  template <class T> static void RegisterReflectedKind(std::string folder, std::string typeName);
  static const Kind* KindOfFolder(std::string_view folder);
  static std::vector<const Kind*> Kinds();

  /// The asset at `path`, loaded on first use; the error names the path for a bad path, an unknown
  /// kind, a missing file or a type other than T, else the asset file's own fault.
  template <class T> LoadResult<std::shared_ptr<const T>> Load(const std::string& path) {
    return GuardLoadOf(path, [&] { return Get<T>(path, nullptr); });
  }
  /// The same from inside a file being read: the faults of the path are the requester's, at its
  /// place, and unwind to that file's door.
  template <class T> std::shared_ptr<const T> Get(const std::string& path, ReadContext* requester) {
    return std::static_pointer_cast<const T>(GetAny(path, std::type_index(typeid(T)), requester));
  }
  std::shared_ptr<void> GetAny(const std::string& path, std::type_index type, ReadContext* requester);
  /// Loads a file of a known kind, by its path under content/, as the scene tool's validate does.
  LoadResult<void> LoadFile(const std::string& path);
  const ContentDirectory& content() const { return content_; }

  /// The registry of the open content (installed by Content), or null.
  using Service<AssetRegistry>::Get;

  /// Reads a file that holds the fields of a registered struct.
  static std::shared_ptr<void> LoadReflectedFile(const std::filesystem::path& file, const std::string& shownName,
                                                 std::type_index type, AssetRegistry& registry);

 private:
  ContentDirectory content_;
  std::map<std::string, std::shared_ptr<void>, std::less<>> loaded_;
};

template <class T> void AssetRegistry::RegisterReflectedKind(std::string folder, std::string typeName) {
  RegisterKind({std::move(folder), ".json", std::type_index(typeid(T)), std::move(typeName),
                [](const std::filesystem::path& file, const std::string& shown, AssetRegistry& registry) {
                  std::shared_ptr<void> asset = LoadReflectedFile(file, shown, std::type_index(typeid(T)), registry);
                  if constexpr (requires(const T& value, ReadContext& context) { value.Check(context); }) {
                    ReadContext context(shown);
                    static_cast<const T*>(asset.get())->Check(context);
                  }
                  return asset;
                }});
}

}  // namespace engine
