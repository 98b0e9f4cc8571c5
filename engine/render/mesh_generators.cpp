/*
 * Keeps one process-wide map from generator name to function, which registration, lookup and
 * listing share. The map is built inside the first call that touches it, so the built-in entries
 * are in place before that call goes on. A registration under a built-in name therefore replaces
 * the entry, even when it is the first call made.
 */
#include "engine/render/mesh_generators.h"

#include <map>

#include "engine/render/box_generator.h"
#include "engine/render/capsule_generator.h"
#include "engine/render/car_body_generator.h"
#include "engine/render/cone_generator.h"
#include "engine/render/cylinder_generator.h"
#include "engine/render/extrusion_generator.h"
#include "engine/render/humanoid_generator.h"
#include "engine/render/lathe_generator.h"
#include "engine/render/road_generator.h"
#include "engine/render/rounded_box_generator.h"
#include "engine/render/sphere_generator.h"
#include "engine/render/terrain_generator.h"

namespace engine {
namespace {
// Filled on first use rather than by each generator at static init, so a program that links the
// render library without whole-archive still has every built-in generator.
std::map<std::string, MeshGenerators::Function>& Table() {
  static std::map<std::string, MeshGenerators::Function> table = {
      {"box", &BoxGenerator::Generate},
      {"rounded_box", &RoundedBoxGenerator::Generate},
      {"cylinder", &CylinderGenerator::Generate},
      {"cone", &ConeGenerator::Generate},
      {"sphere", &SphereGenerator::Generate},
      {"capsule", &CapsuleGenerator::Generate},
      {"lathe", &LatheGenerator::Generate},
      {"extrusion", &ExtrusionGenerator::Generate},
      {"terrain", &TerrainGenerator::Generate},
      {"road", &RoadGenerator::Generate},
      {"humanoid", &HumanoidGenerator::Generate},
      {"car_body", &CarBodyGenerator::Generate},
  };
  return table;
}
}  // namespace

void MeshGenerators::Register(const std::string& name, Function function) { Table()[name] = std::move(function); }

// Null means the name is unknown. The pointer leads into the map, whose entries stay put as others
// are added, but registering the same name again changes the function it points to.
const MeshGenerators::Function* MeshGenerators::Find(const std::string& name) {
  const auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> MeshGenerators::Names() {
  std::vector<std::string> names;
  // The map is ordered by key, so the names come out sorted whatever the order of registration.
  for (const auto& [name, function] : Table()) names.push_back(name);
  return names;
}

}  // namespace engine
