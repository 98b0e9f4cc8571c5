/*
 * Builds the text of a debug overlay: general figures on the frame, drawing and physics, then the
 * place, state and component fields of one selected object. SelectNext moves the selection through
 * a list that Objects gathers afresh on each call, and Lines describes whatever is selected when
 * it is called. Without a selection it stops after the general lines.
 */
#include "engine/app/debug_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type_registry.h"
#include "engine/reflect/write_context.h"
#include "engine/render/scene_renderer.h"

namespace engine {
namespace {
constexpr std::size_t kWidest = 96;

// Counts bytes: a text over 96 keeps its first 93 and gets three dots, so the result is 96 long.
std::string Shorten(std::string text) {
  if (text.size() > kWidest) text = text.substr(0, kWidest - 3) + "...";
  return text;
}
}  // namespace

std::vector<GameObject*> DebugPanel::Objects() const {
  std::vector<GameObject*> out;
  for (Scene* scene : Runtime::Get()->scenes().loadedScenes())
    for (GameObject* root : scene->rootObjects()) root->Walk([&](GameObject& g) {
        out.push_back(&g);
        return true;
      });
  return out;
}

void DebugPanel::SelectNext(int step) {
  const std::vector<GameObject*> all = Objects();
  if (all.empty()) return;
  auto it = std::find(all.begin(), all.end(), selected_.get());
  // With no selection, or one no longer in the list, the start is chosen so that a step of 1 lands
  // on the first object (-1 + 1 = 0) and a step of -1 on the last.
  std::ptrdiff_t index = it == all.end() ? (step > 0 ? -1 : 0) : it - all.begin();
  // The size is added because % keeps a negative sign in C++: from index 0 of 5, a step of -1
  // gives (0 - 1 + 5) % 5 = 4.
  index = (index + step + std::ptrdiff_t(all.size())) % std::ptrdiff_t(all.size());
  selected_ = all[std::size_t(index)];
}

std::vector<std::string> DebugPanel::Lines(const RenderStats& stats, const PhysicsWorld* physics, float frameMs) const {
  std::vector<std::string> lines;
  Runtime& runtime = *Runtime::Get();
  lines.push_back(fmt::format("scene {}  frame {}  {:.2f} ms ({:.0f} fps)", runtime.scenes().activeSceneName(),
                              runtime.time().frameCount, frameMs, frameMs > 0 ? 1000.0f / frameMs : 0.0f));
  lines.push_back(fmt::format("draw calls {}  triangles {}  meshes {} shown, {} culled  effect quads {}", stats.drawCalls,
                              stats.triangles, stats.visibleRenderers, stats.culledRenderers, stats.effectQuads));
  if (physics != nullptr) {
    lines.push_back(fmt::format("physics step {:.3f} ms  objects {}", physics->lastStepMilliseconds(), physics->objectCount()));
  }
  lines.push_back("F4 / Shift+F4: inspect the next / previous object");
  GameObject* object = selected_.get();
  if (object == nullptr) return lines;
  std::string path = object->name();
  // Climbs to the root, putting each parent's name in front, so a wheel under a car reads
  // "car/wheel".
  for (const Transform* t = object->transform().parent(); t != nullptr; t = t->parent()) path = t->name() + "/" + path;
  lines.push_back("");
  lines.push_back(Shorten(fmt::format("{}  layer {}  tag {}  {}", path, object->layer(), object->tag(),
                                      object->activeInHierarchy() ? "active" : "inactive")));
  const glm::vec3 p = object->transform().position();
  lines.push_back(fmt::format("  position {:.2f} {:.2f} {:.2f}", p.x, p.y, p.z));
  // References show the name of what they point at; the file form would need ids.
  WriteContext context{[](const Object& target, JsonValue& out) {
    // The cast below relies on a target that is not a GameObject being a Component; another kind
    // of Object would need its own case here.
    const auto* g = dynamic_cast<const GameObject*>(&target);
    AsJson(out) = "-> " + (g != nullptr ? g->name() : static_cast<const Component&>(target).name());
  }};
  for (std::size_t i = 1; i < object->componentCount(); ++i) {
    const Component& c = *object->GetComponentAt(i);
    // typeid on the reference gives the component's actual class, not Component, so the lookup
    // finds the derived type's fields.
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(c)));
    if (type == nullptr) {
      lines.push_back(std::string("  ") + typeid(c).name());
      continue;
    }
    lines.push_back("  " + type->name());
    for (const FieldInfo* field : type->fields()) {
      Json value;
      // Each field goes through its own reflected Write into a fresh JSON value, so a new
      // registered field shows up here without a change to the panel.
      field->Write(&c, context, AsValue(value));
      lines.push_back(Shorten("    " + field->name() + " = " + value.dump()));
    }
  }
  return lines;
}

}  // namespace engine
