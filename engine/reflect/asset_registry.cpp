/*
 * Turns asset paths into shared, loaded objects. The first folder of a path picks a kind from one
 * process-wide list, and that kind's load function builds the asset, which is then cached by path.
 * LoadFile goes through the same cache starting from a file name, and LoadReflectedFile can build
 * assets that are reflected structs.
 */
#include "engine/reflect/asset_registry.h"

#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
// Built on the first call, so kinds can be registered during static initialization in whatever
// order.
std::vector<AssetRegistry::Kind>& TheKinds() {
  static std::vector<AssetRegistry::Kind> kinds;
  return kinds;
}
}  // namespace

void AssetRegistry::RegisterKind(Kind kind) {
  for (Kind& existing : TheKinds()) {
    if (existing.folder == kind.folder) {
      existing = std::move(kind);
      return;
    }
  }
  // Growing the vector may move its elements, so pointers from KindOfFolder or Kinds must not be
  // kept across a registration.
  TheKinds().push_back(std::move(kind));
}

const AssetRegistry::Kind* AssetRegistry::KindOfFolder(std::string_view folder) {
  for (const Kind& kind : TheKinds())
    if (kind.folder == folder) return &kind;
  return nullptr;
}

std::vector<const AssetRegistry::Kind*> AssetRegistry::Kinds() {
  std::vector<const Kind*> out;
  for (const Kind& kind : TheKinds()) out.push_back(&kind);
  return out;
}

std::shared_ptr<void> AssetRegistry::GetAny(const std::string& path, std::type_index type, ReadContext* requester) {
  // With a requester the error is raised through its context; the throw covers direct requests and
  // keeps the code below from running on.
  auto fail = [&](const std::string& message) {
    if (requester != nullptr) requester->Fail(message);
    throw LoadError(path, "", "", message);
  };
  if (!ContentDirectory::IsPlainPath(path)) fail("'" + path + "' is not an asset path (plain names separated by '/')");
  const std::size_t slash = path.find('/');
  const Kind* kind = slash == std::string::npos ? nullptr : KindOfFolder(std::string_view(path).substr(0, slash));
  if (kind == nullptr) fail("'" + path + "' is in no asset folder (an asset path starts with its kind's folder)");
  // Cached assets are untyped pointers, so the type has to match before the cache is consulted.
  if (kind->type != type) {
    fail("'" + path + "' is a " + kind->typeName + ", not a " + RegisteredTypeName(type));
  }
  if (const auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  const std::string shown = path + kind->extension;
  const std::filesystem::path file = content_.root() / shown;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail("there is no asset '" + path + "' (" + shown + ")");
  std::shared_ptr<void> asset = kind->load(file, shown, *this);
  // Reached only when load did not throw, so a failed asset is tried again on the next request.
  loaded_.emplace(path, asset);
  return asset;
}

LoadResult<void> AssetRegistry::LoadFile(const std::string& path) {
  const std::size_t slash = path.find('/');
  const Kind* kind = slash == std::string::npos ? nullptr : KindOfFolder(std::string_view(path).substr(0, slash));
  if (kind == nullptr || path.size() < kind->extension.size() ||
      path.compare(path.size() - kind->extension.size(), kind->extension.size(), kind->extension) != 0) {
    return LoadError(path, "", "", "is not an asset file of any known kind");
  }
  // With the extension ".json", "curves/engine_pitch.json" is requested as "curves/engine_pitch".
  return GuardLoad(path, [&] { GetAny(path.substr(0, path.size() - kind->extension.size()), kind->type, nullptr); });
}

std::shared_ptr<void> AssetRegistry::LoadReflectedFile(const std::filesystem::path& file, const std::string& shownName,
                                                   std::type_index type, AssetRegistry& registry) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (info == nullptr || info->isComponent()) throw LoadError(shownName, "", "", "its kind has no reflected struct");
  const Json json = Unwrap(JsonFile::Read(file, shownName));
  ReadContext context(shownName);
  context.assets = &registry;
  std::shared_ptr<void> asset = info->NewStruct();
  info->ReadFields(AsValue(json), asset.get(), context);
  // Deferred work runs once the fields are filled, before GetAny can cache the asset.
  context.RunDeferred();
  return asset;
}

}  // namespace engine
