// ProjectSettings: content/project.json. The scenes in build order (index 0 is the first scene the
// game shows), the 32 layer names and which layers never collide, the fixed step, the quality
// levels, and the game's settings (ad unit ids, the store page address, the remote configuration
// source).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/json.h"
#include "engine/reflect/load_result.h"

namespace engine {

class ProjectSettings {
 public:
  struct QualityLevel {
    std::string name;
    /// Everything else the level sets, for the renderer to read.
    Json values;
  };

  /// The settings, or the LoadError naming the field.
  static LoadResult<ProjectSettings> Load(const std::filesystem::path& file, const std::string& shownName);
  static LoadResult<ProjectSettings> FromJson(const Json& json, const std::string& shownName);

  /// A library that reads its own part of the settings (the renderer its quality levels) checks it
  /// here, so that every loader of the project, the scene tool's as well as the game's, refuses the
  /// same file. A check throws the LoadError that names the field.
  using Check = std::function<void(const ProjectSettings& settings, const std::string& shownName)>;
  static void AddCheck(Check check);

  const std::vector<std::string>& scenes() const { return scenes_; }
  /// -1 for a name that is not a layer.
  int LayerIndex(std::string_view name) const;
  /// Empty for an unnamed layer.
  const std::string& LayerName(int index) const;
  bool LayersCollide(int a, int b) const;
  /// The collision mask of a layer: bit b set when it collides with layer b.
  std::uint32_t CollisionMask(int layer) const;
  double fixedTimestep() const { return fixedTimestep_; }
  const std::vector<QualityLevel>& qualityLevels() const { return qualityLevels_; }
  int defaultQualityLevel() const { return defaultQualityLevel_; }
  /// A setting by key; empty when there is none or it is not a string.
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<double> GetNumber(std::string_view key) const;
  /// Replaces a setting with `text` read as the setting's type (what the command line's --set
  /// gives): empty on success, else why not: a key the project does not have, or a text that is
  /// not a number (a finite one) or true/false where the setting is one.
  std::string Override(const std::string& key, const std::string& text);

 private:
  static ProjectSettings Read(const Json& json, const std::string& shownName);
  std::vector<std::string> scenes_;
  std::array<std::string, 32> layers_{};
  std::array<std::uint32_t, 32> masks_{};
  double fixedTimestep_ = 0.02;
  std::vector<QualityLevel> qualityLevels_;
  int defaultQualityLevel_ = 0;
  std::map<std::string, Json, std::less<>> settings_;
};

}  // namespace engine
