/*
 * Turns a JSON document into a mesh, with an optional simpler mesh for the distance. Load takes
 * the "lod" entry out and passes the rest to ReadShape, which runs the named generator, merges the
 * parts by calling itself, and then moves the result. Every step shares one ReadContext, whose
 * nested field scopes follow the place being read so that a failure can name it. An empty result
 * is refused for either mesh.
 */
#include "engine/render/mesh_file.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/value_types.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_generators.h"

namespace engine {
namespace {
// These keys are handled by ReadShape itself; whatever else a shape holds is passed to its
// generator as a parameter.
bool IsShapeKey(const std::string& key) {
  return key == "generator" || key == "parts" || key == "offset" || key == "rotation" || key == "color";
}

// A mesh is built whole at load and uploaded as one: two million vertices is far beyond the game's
// largest, where a file of a few kilobytes repeating the finest sphere could ask for billions.
constexpr std::size_t kMostVertices = std::size_t(1) << 21;

// Called after each generator and each merge, so a long list of parts stops at the first one that
// crosses the limit instead of being built to its end.
void CheckBudget(const MeshData& mesh, ReadContext& context) {
  if (mesh.positions.size() > kMostVertices)
    context.Fail("the mesh has more than " + std::to_string(kMostVertices) + " vertices; use fewer or simpler parts");
}

// The value passed in is the default, returned unchanged when the key is absent.
template <class V> V ReadField(const Json& shape, const char* name, V value, ReadContext& context) {
  if (const auto it = shape.find(name); it != shape.end()) {
    ReadContext::FieldScope scope(context, name);
    TypeOf<V>().Read(AsValue(*it), &value, context);
  }
  return value;
}
}  // namespace

// A shape may have a generator, parts or both; with both, the generated geometry comes first and
// the parts are merged onto it.
MeshData MeshFile::ReadShape(const Json& shape, ReadContext& context) {
  if (!shape.is_object()) context.Fail("a mesh shape is an object such as {\"generator\": \"box\"}, got " + shape.dump());
  Json params = Json::object();
  for (auto it = shape.begin(); it != shape.end(); ++it)
    if (!IsShapeKey(it.key())) params[it.key()] = it.value();
  const bool hasGenerator = shape.contains("generator");
  const bool hasParts = shape.contains("parts");
  if (!hasGenerator && !hasParts) context.Fail("a mesh shape needs a \"generator\" or \"parts\"");

  MeshData mesh;
  if (hasGenerator) {
    const Json& name = shape["generator"];
    const MeshGenerators::Function* generator = nullptr;
    {
      ReadContext::FieldScope scope(context, "generator");
      if (!name.is_string()) context.Fail("expects the name of a mesh generator, got " + name.dump());
      generator = MeshGenerators::Find(name.get<std::string>());
      if (generator == nullptr) {
        std::string known;
        for (const std::string& n : MeshGenerators::Names()) known += (known.empty() ? "" : ", ") + n;
        context.Fail("there is no mesh generator '" + name.get<std::string>() + "' (there are " + known + ")");
      }
    }
    (*generator)(params, mesh, context);
    CheckBudget(mesh, context);
  } else if (!params.empty()) {
    ReadContext::FieldScope scope(context, params.begin().key());
    context.Fail("a shape made of parts only takes parts, offset, rotation and color; name a generator for other keys");
  }
  // Painting comes before the merge, so the colour covers only the vertices generated by this
  // shape, and the parts keep their own.
  if (shape.contains("color")) {
    const Color color = ReadField(shape, "color", Color{}, context);
    MeshBuilder::Paint(mesh, {color.r, color.g, color.b, color.a});
  }
  if (hasParts) {
    ReadContext::FieldScope scope(context, "parts");
    const Json& parts = shape["parts"];
    if (!parts.is_array() || parts.empty()) context.Fail("expects a list of shapes, got " + parts.dump());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
      // Each part arrives already turned and moved by its own keys, and the transform below then
      // applies on top: a part at (1,0,0) in an unrotated shape with offset (0,2,0) ends at
      // (1,2,0).
      MeshBuilder::Merge(mesh, ReadShape(parts[i], context));
      CheckBudget(mesh, context);
    }
  }
  const glm::quat rotation = ReadField(shape, "rotation", glm::quat(1, 0, 0, 0), context);
  const glm::vec3 offset = ReadField(shape, "offset", glm::vec3(0.0f), context);
  MeshBuilder::Transform(mesh, rotation, offset);
  return mesh;
}

std::shared_ptr<Mesh> MeshFile::Load(const std::filesystem::path& file, const std::string& shownName, AssetRegistry* assets) {
  Json document = Unwrap(JsonFile::Read(file, shownName));
  ReadContext context(shownName);
  context.assets = assets;
  // "lod": {"distance": metres, ...a shape}: the simpler mesh drawn from that distance on.
  Json lod;
  if (document.is_object() && document.contains("lod")) {
    lod = document["lod"];
    // Left in place, "lod" would be taken for a generator parameter, or be refused in a shape made
    // only of parts.
    document.erase("lod");
  }
  MeshData data = ReadShape(document, context);
  if (data.triangleCount() == 0) context.Fail("the mesh has no triangles");
  std::string name = shownName;
  // Cuts the extension but keeps the folder, so "meshes/barrel.json" becomes "meshes/barrel"; a
  // dot with a slash after it belongs to a folder and stays.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && name.find('/', dot) == std::string::npos) name.resize(dot);
  auto mesh = std::make_shared<Mesh>(name, std::move(data));
  // Without the key, or with an explicit null, the mesh simply has no simpler version.
  if (!lod.is_null()) {
    ReadContext::FieldScope scope(context, "lod");
    // The order matters: the type checks come first, so the number is only fetched from an object
    // that has one.
    if (!lod.is_object() || !lod.contains("distance") || !lod["distance"].is_number() || !(lod["distance"].get<double>() > 0))
      context.Fail("a level of detail is a shape with a \"distance\" in metres above 0");
    float distance = 0.0f;
    {
      ReadContext::FieldScope field(context, "distance");
      distance = json_numbers::ToFloat(lod["distance"], context);
    }
    // The distance belongs to the level of detail and not to its shape, so it is removed before
    // the generator sees the remaining keys.
    lod.erase("distance");
    MeshData simple = ReadShape(lod, context);
    if (simple.triangleCount() == 0) context.Fail("the simpler mesh has no triangles");
    mesh->SetLod(distance, std::make_shared<Mesh>(name + " (lod)", std::move(simple)));
  }
  return mesh;
}

}  // namespace engine
