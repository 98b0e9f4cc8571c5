/*
 * Turns the JSON object of one shape into checked C++ values. A typed read looks its key up
 * through Find, which also records the name, then opens a field scope so that a failure carries
 * that name, converts the value and checks its limits. Finish compares the recorded names with the
 * keys present, so it has to come after the last read. Failing does not return to the caller, so
 * code after a failed check can rely on the value.
 */
#include "engine/render/mesh_params.h"

#include <algorithm>
#include <cmath>

#include "engine/core/color.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/value_types.h"

namespace engine {
namespace {
// Whole numbers without a trailing ".0", as people write them in the files.
std::string Number(float value) {
  // 2.0 gives "2", while 0.5 goes to the JSON writer. The size limit keeps the cast within long
  // long and sends infinity to the writer too.
  if (value == std::floor(value) && std::abs(value) < 1e9f) return std::to_string(static_cast<long long>(value));
  return json_numbers::FromFloat(value).dump();
}

std::string RangeText(float min, float max) {
  // An infinite bound is left out of the text: 0 to infinity reads "at least 0", 0 to 1 reads
  // "between 0 and 1".
  if (std::isinf(min)) return "at most " + Number(max);
  if (std::isinf(max)) return "at least " + Number(min);
  return "between " + Number(min) + " and " + Number(max);
}
}  // namespace

// Only references to the JSON and the context are kept, so both must outlive this reader.
MeshParams::MeshParams(std::string what, const Json& params, ReadContext& context)
    : what_(std::move(what)), params_(params), context_(context) {
  if (!params_.is_object()) context_.Fail(what_ + " expects an object of parameters, got " + params_.dump());
}

// Does not record the name: a key that is only tested here and never read is still refused by
// Finish.
bool MeshParams::Has(const char* name) const { return params_.contains(name); }

const Json* MeshParams::Find(const char* name) {
  // Recorded even when the key is absent, so that Finish can list it among the accepted
  // parameters, and only once however often it is read.
  if (std::find(asked_.begin(), asked_.end(), name) == asked_.end()) asked_.emplace_back(name);
  const auto it = params_.find(name);
  return it == params_.end() ? nullptr : &*it;
}

// Called before the list is converted, so an oversized one is refused without being copied.
void MeshParams::CheckCount(const Json& list, std::size_t minCount, std::size_t maxCount) const {
  if (!list.is_array()) return;  // the list's reader names what it expects
  if (list.size() < minCount || list.size() > maxCount)
    context_.Fail("needs " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " points, has " +
                  std::to_string(list.size()));
}

// Opens the field scope itself, so call it before opening one for the same name, or the name would
// be entered twice.
void MeshParams::FailAt(const char* name, const std::string& message) const {
  ReadContext::FieldScope scope(context_, name);
  context_.Fail(message);
}

// The fallback is returned as it is, without a check against the limits.
float MeshParams::Float(const char* name, float fallback, float min, float max) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  const float value = json_numbers::ToFloat(*json, context_);
  // Written as a negated "inside" test because NaN fails both comparisons and is refused this way,
  // even with no limits set.
  if (!(value >= min && value <= max)) context_.Fail("must be " + RangeText(min, max) + ", got " + json->dump());
  return value;
}

int MeshParams::Int(const char* name, int fallback, int min, int max) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  const int value = json_numbers::ToInt(*json, context_);
  if (value < min || value > max)
    context_.Fail("must be between " + std::to_string(min) + " and " + std::to_string(max) + ", got " + json->dump());
  return value;
}

bool MeshParams::Bool(const char* name, bool fallback) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  bool value = fallback;
  TypeOf<bool>().Read(AsValue(*json), &value, context_);
  return value;
}

std::string MeshParams::Choice(const char* name, const std::string& fallback, std::initializer_list<const char*> choices) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  std::string known;
  for (const char* choice : choices) {
    // The type is tested first because get<std::string> on another type would fail without naming
    // the field.
    if (json->is_string() && json->get<std::string>() == choice) return choice;
    known += (known.empty() ? "" : ", ") + std::string(choice);
  }
  context_.Fail("expects one of " + known + ", got " + json->dump());
}

std::string MeshParams::String(const char* name, const std::string& fallback) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  if (!json->is_string()) context_.Fail("expects a text, got " + json->dump());
  return json->get<std::string>();
}

glm::vec3 MeshParams::Vec3(const char* name, const glm::vec3& fallback, float min) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  glm::vec3 value = fallback;
  TypeOf<glm::vec3>().Read(AsValue(*json), &value, context_);
  // One limit serves all three components, and NaN in any of them fails the test.
  if (!(value.x >= min && value.y >= min && value.z >= min))
    context_.Fail("every component must be at least " + Number(min) + ", got " + json->dump());
  return value;
}

glm::vec4 MeshParams::Color(const char* name, const glm::vec4& fallback) {
  const Json* json = Find(name);
  if (json == nullptr) return fallback;
  ReadContext::FieldScope scope(context_, name);
  // Qualified because plain Color means the method inside this class.
  engine::Color c;
  TypeOf<engine::Color>().Read(AsValue(*json), &c, context_);
  return {c.r, c.g, c.b, c.a};
}

std::vector<glm::vec2> MeshParams::Vec2List(const char* name, std::size_t minCount, std::size_t maxCount) {
  const Json* json = Find(name);
  if (json == nullptr) FailAt(name, "is required");
  ReadContext::FieldScope scope(context_, name);
  CheckCount(*json, minCount, maxCount);
  std::vector<glm::vec2> list;
  TypeOf<std::vector<glm::vec2>>().Read(AsValue(*json), &list, context_);
  return list;
}

std::vector<glm::vec3> MeshParams::Vec3List(const char* name, std::size_t minCount, std::size_t maxCount) {
  const Json* json = Find(name);
  if (json == nullptr) FailAt(name, "is required");
  ReadContext::FieldScope scope(context_, name);
  CheckCount(*json, minCount, maxCount);
  std::vector<glm::vec3> list;
  TypeOf<std::vector<glm::vec3>>().Read(AsValue(*json), &list, context_);
  return list;
}

std::vector<float> MeshParams::FloatList(const char* name, float min, float max) {
  const Json* json = Find(name);
  if (json == nullptr) return {};
  ReadContext::FieldScope scope(context_, name);
  if (!json->is_array()) context_.Fail("expects a list of numbers, got " + json->dump());
  std::vector<float> list;
  list.reserve(json->size());
  for (std::size_t i = 0; i < json->size(); ++i) {
    // Nested in the list's own scope, so an error names both the field and the element, such as
    // "[2]" for the third.
    ReadContext::FieldScope element(context_, "[" + std::to_string(i) + "]");
    const float value = json_numbers::ToFloat((*json)[i], context_);
    if (!(value >= min && value <= max)) context_.Fail("must be " + RangeText(min, max) + ", got " + (*json)[i].dump());
    list.push_back(value);
  }
  return list;
}

// The result points into the caller's JSON rather than to a copy.
const Json* MeshParams::ObjectList(const char* name) {
  const Json* json = Find(name);
  if (json != nullptr && !json->is_array()) FailAt(name, "expects a list of objects, got " + json->dump());
  return json;
}

// A read skipped by a branch leaves its key unrecorded, and a file that gives that key fails here.
// If only "size" was read, a file with "sizes" is told that it takes size.
void MeshParams::Finish() const {
  for (auto it = params_.begin(); it != params_.end(); ++it) {
    if (std::find(asked_.begin(), asked_.end(), it.key()) != asked_.end()) continue;
    std::string known;
    for (const std::string& name : asked_) known += (known.empty() ? "" : ", ") + name;
    FailAt(it.key().c_str(), "is not a parameter of " + what_ + (known.empty() ? " (it takes none)" : " (it takes " + known + ")"));
  }
}

}  // namespace engine
