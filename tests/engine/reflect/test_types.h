// Components and structs with one field of every kind the scene files hold, and a receiver whose
// methods wired calls name; they note each call in a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/reflect/asset_ref.h"
#include "engine/reflect/event.h"
#include "engine/reflect/value_types.h"

namespace reflect_test {

enum class Mode { Idle, Drive, Fly = 5 };
VORNHAUL_ENUM(Mode, Idle, Drive, Fly)

struct Wheel {
  float radius = 0.3f;
  int index = 0;
  engine::Ref<engine::GameObject> mount;
};

class Everything : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  Mode mode = Mode::Idle;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Everything> peer;
  std::vector<int> numbers;
  std::vector<engine::Ref<engine::GameObject>> targets;
  Wheel wheel;
  std::vector<Wheel> wheels;
  engine::AssetRef<engine::Curve> curve;
  engine::Event<> onClick;
  engine::Event<float> onValue;
  /// Run-time state, not in the files: a copy starts it afresh.
  int runtimeOnly = 0;
};

class Receiver : public engine::Behaviour {
 public:
  static std::vector<std::string>& journal();
  void Ping() { journal().push_back("Ping"); }
  void SetInt(int v) { journal().push_back("SetInt " + std::to_string(v)); }
  void SetFloat(float v) { journal().push_back("SetFloat " + std::to_string(v)); }
  void SetName(std::string v) { journal().push_back("SetName " + v); }
  void Pick(engine::GameObject* o) { journal().push_back("Pick " + (o != nullptr ? o->name() : std::string("null"))); }
};

}  // namespace reflect_test
