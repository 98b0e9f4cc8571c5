/*
 * Fetches or bakes a navigation mesh and keeps the baked bytes on disk between runs. Load turns
 * the scene hash and settings into a key, tries ReadCache and NavMesh::FromData, and on a miss at
 * either step collects the static colliders, bakes them and hands the bytes to WriteCache. A cache
 * file is a CacheHeader followed by the mesh bytes, and ReadCache and WriteCache must agree on
 * that layout. Trouble with the cache costs a bake, not the load, so both just log or return.
 */
#include "engine/nav/nav_mesh_baker.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/bounded_file.h"
#include "engine/core/data_directory.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"

namespace engine {
namespace {

// Bumped whenever the bake itself changes, so meshes from an older build are not reused.
constexpr std::uint32_t kBakeVersion = 1;
constexpr char kMagic[4] = {'V', 'N', 'A', 'V'};

// Seeds both the cache keys and the checksums, so a different value here makes existing cache
// files miss.
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}
// Hashes the value's bytes as they lie in memory, so T has to be a type without padding or
// pointers, such as a float or an integer.
template <class T> std::uint64_t FnvValue(std::uint64_t h, const T& value) { return Fnv(h, &value, sizeof(value)); }

// Written and read as raw memory, so the field order and sizes are the file format; a change to
// them calls for a new kBakeVersion. The two 4-byte fields come first, which puts key at offset 8
// and leaves no padding: 32 bytes in all.
struct CacheHeader {
  char magic[4];
  std::uint32_t version;
  std::uint64_t key;
  std::uint64_t size;
  std::uint64_t checksum;
};

constexpr std::uint64_t kMostMeshBytes = std::uint64_t(1) << 31;
// The cache is read whole, and never more than a header and the largest mesh: whatever else sits at
// its path (a pipe, a link to a device) is ignored and the mesh baked again.
constexpr std::size_t kMostCacheBytes = sizeof(CacheHeader) + kMostMeshBytes;

}  // namespace

NavMeshBaker::NavMeshBaker(std::filesystem::path dataDirectory) : directory_(std::move(dataDirectory) / "navcache") {}

std::uint64_t NavMeshBaker::HashBytes(std::string_view bytes) { return Fnv(kFnvOffset, bytes.data(), bytes.size()); }

std::uint64_t NavMeshBaker::CacheKey(std::uint64_t sceneHash, const NavMeshSettings& s) {
  std::uint64_t h = FnvValue(kFnvOffset, kBakeVersion);
  h = FnvValue(h, sceneHash);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) h = FnvValue(h, f);
  h = FnvValue(h, s.useBounds);
  // The box enters the key only when it is in use, so moving an unused box does not cause a bake.
  if (s.useBounds) {
    for (float f : {s.boundsCenter.x, s.boundsCenter.y, s.boundsCenter.z, s.boundsSize.x, s.boundsSize.y, s.boundsSize.z})
      h = FnvValue(h, f);
  }
  return h;
}

// Sixteen hex digits with leading zeros: key 255 gives 00000000000000ff.bin.
std::filesystem::path NavMeshBaker::CachePath(std::uint64_t key) const {
  return directory_ / fmt::format("{:016x}.bin", key);
}

std::unique_ptr<NavMesh> NavMeshBaker::Load(std::uint64_t sceneHash) {
  if (const NavMeshSettings* settings = GameObject::FindObjectOfType<NavMeshSettings>()) return Load(sceneHash, *settings);
  const NavMeshSettings defaults;
  return Load(sceneHash, defaults);
}

std::unique_ptr<NavMesh> NavMeshBaker::Load(std::uint64_t sceneHash, const NavMeshSettings& settings) {
  const std::uint64_t key = CacheKey(sceneHash, settings);
  std::vector<std::uint8_t> data;
  if (ReadCache(key, data)) {
    if (auto mesh = NavMesh::FromData(data)) {
      loadedFromCache_ = true;
      Log::Debug("navmesh: {} from the cache", CachePath(key).string());
      return mesh;
    }
    Log::Warn("navmesh: {} is not a usable mesh; baking again", CachePath(key).string());
  }
  loadedFromCache_ = false;
  // Counted before the bake, so a bake that yields nothing counts too.
  ++bakeCount_;
  data = NavMeshBuilder::Bake(NavMeshBuilder::CollectStaticGeometry(), settings);
  if (data.empty()) return nullptr;
  auto mesh = NavMesh::FromData(data);
  // Stored only once Detour has accepted the bytes, so a bad bake is not read back on the next
  // load.
  if (mesh) WriteCache(key, data);
  return mesh;
}

bool NavMeshBaker::ReadCache(std::uint64_t key, std::vector<std::uint8_t>& data) const {
  std::vector<std::uint8_t> file;
  std::string problem;
  switch (BoundedFile::Read(CachePath(key), kMostCacheBytes, file, problem)) {
    case BoundedFile::ReadStatus::kRead: break;
    case BoundedFile::ReadStatus::kMissing: return false;
    case BoundedFile::ReadStatus::kFailed:
      Log::Warn("navmesh: the cache cannot be used ({}); baking again", problem);
      return false;
  }
  CacheHeader header{};
  // Checked first because the subtraction below is unsigned: for a file shorter than the header it
  // would wrap round to a huge size.
  if (file.size() < sizeof(header)) return false;
  std::memcpy(&header, file.data(), sizeof(header));
  if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.version != kBakeVersion || header.key != key ||
      header.size > kMostMeshBytes || file.size() - sizeof(header) < header.size) {
    return false;
  }
  data.assign(file.begin() + std::ptrdiff_t(sizeof(header)), file.begin() + std::ptrdiff_t(sizeof(header) + header.size));
  // A torn or damaged file is rebaked rather than handed to Detour.
  return Fnv(kFnvOffset, data.data(), data.size()) == header.checksum;
}

void NavMeshBaker::WriteCache(std::uint64_t key, const std::vector<std::uint8_t>& data) const {
  if (!DataDirectory::Ensure(directory_)) return;
  CacheHeader header{};
  std::memcpy(header.magic, kMagic, sizeof(kMagic));
  header.version = kBakeVersion;
  header.key = key;
  header.size = data.size();
  header.checksum = Fnv(kFnvOffset, data.data(), data.size());
  const std::filesystem::path target = CachePath(key);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    // The inner scope closes the stream before the rename, which Windows can refuse for a file
    // still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out.flush()) {
      Log::Warn("navmesh: could not write {}", temporary.string());
      return;
    }
  }
  // Renamed into place so that a reader never sees half a file.
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) Log::Warn("navmesh: could not store {}: {}", target.string(), error.message());
}

}  // namespace engine
