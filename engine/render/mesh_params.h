// MeshParams: the checked way a mesh generator reads its parameters from a mesh file. Every read
// names its field in errors, values are range-checked, and Finish() rejects any key no read asked
// for, so a misspelt parameter is an error instead of a silent default.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/reflect/json.h"

namespace engine {

class ReadContext;

class MeshParams {
 public:
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  /// `what` names the reader in errors: "the 'box' generator", "a splat band".
  MeshParams(std::string what, const Json& params, ReadContext& context);

  ReadContext& context() const { return context_; }
  bool Has(const char* name) const;

  float Float(const char* name, float fallback, float min = -kNoLimit, float max = kNoLimit);
  int Int(const char* name, int fallback, int min, int max);
  bool Bool(const char* name, bool fallback);
  /// One of `choices`, by name.
  std::string Choice(const char* name, const std::string& fallback, std::initializer_list<const char*> choices);
  std::string String(const char* name, const std::string& fallback = {});
  /// Every component at least `min`.
  glm::vec3 Vec3(const char* name, const glm::vec3& fallback, float min = -kNoLimit);
  /// [r, g, b], [r, g, b, a] or "#RRGGBB".
  glm::vec4 Color(const char* name, const glm::vec4& fallback);
  /// Required lists of `minCount` to `maxCount` elements: each point is work for every segment.
  std::vector<glm::vec2> Vec2List(const char* name, std::size_t minCount, std::size_t maxCount);
  std::vector<glm::vec3> Vec3List(const char* name, std::size_t minCount, std::size_t maxCount);
  /// Optional list (empty when absent) of numbers in min..max.
  std::vector<float> FloatList(const char* name, float min = -kNoLimit, float max = kNoLimit);
  /// An optional list of objects, each read by the caller with a MeshParams of its own; null when
  /// absent. The caller enters the field and element scopes itself.
  const Json* ObjectList(const char* name);

  /// Fails at the first key that no read asked for, listing the parameters this reader takes.
  void Finish() const;

 private:
  const Json* Find(const char* name);
  [[noreturn]] void FailAt(const char* name, const std::string& message) const;
  void CheckCount(const Json& list, std::size_t minCount, std::size_t maxCount) const;

  std::string what_;
  const Json& params_;
  ReadContext& context_;
  std::vector<std::string> asked_;
};

}  // namespace engine
