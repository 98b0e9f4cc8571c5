// NavMeshBaker: gives a level its navigation mesh, from the disk cache when the level and its bake
// settings are unchanged, else by baking the static colliders and storing the result. The cache
// lives in <data dir>/navcache/<key>.bin; the key hashes the scene file's content (the caller
// passes it, since only the loader has the file) with every bake setting, so editing either
// rebakes and a stale mesh is never used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class NavMesh;
class NavMeshSettings;

class NavMeshBaker {
 public:
  explicit NavMeshBaker(std::filesystem::path dataDirectory);

  /// A 64-bit FNV-1a hash of a scene file's bytes.
  static std::uint64_t HashBytes(std::string_view bytes);
  static std::uint64_t CacheKey(std::uint64_t sceneHash, const NavMeshSettings& settings);
  std::filesystem::path CachePath(std::uint64_t key) const;

  /// The mesh for the loaded scenes, baked with their NavMeshSettings (defaults without one).
  std::unique_ptr<NavMesh> Load(std::uint64_t sceneHash);
  std::unique_ptr<NavMesh> Load(std::uint64_t sceneHash, const NavMeshSettings& settings);

  /// Whether the last Load came from the cache rather than a bake.
  bool loadedFromCache() const { return loadedFromCache_; }
  /// How many bakes this baker has run.
  int bakeCount() const { return bakeCount_; }

 private:
  bool ReadCache(std::uint64_t key, std::vector<std::uint8_t>& data) const;
  void WriteCache(std::uint64_t key, const std::vector<std::uint8_t>& data) const;

  std::filesystem::path directory_;
  bool loadedFromCache_ = false;
  int bakeCount_ = 0;
};

}  // namespace engine
