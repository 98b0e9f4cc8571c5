// QualitySettings: the quality levels the player picks from in the settings screen (shadow
// resolution and reach, multisampling, draw distance, particle budget, ...) and which one is in
// use. The renderer and the particle systems listen for a change and adapt on the spot.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/service.h"
#include "engine/reflect/load_result.h"
#include "engine/render/quality_level_settings.h"

namespace engine {

class ProjectSettings;

class QualitySettings : public Service<QualitySettings> {
 public:
  using Listener = std::function<void(const QualityLevelSettings&)>;

  /// The engine's own Low, Medium, High and Ultra, at High.
  QualitySettings();
  /// The project's levels, each value the level leaves out taken from the engine's level of the
  /// same name (else of the same place in the list), starting at the project's default level; or
  /// the error naming the level and the value when one is of the wrong kind or range.
  static LoadResult<QualitySettings> FromProject(const ProjectSettings& project,
                                                 const std::string& shownName = "project.json");

  // The game's levels are QualitySettings::Get(), installed by the application, or null before it.

  const std::vector<QualityLevelSettings>& levels() const { return levels_; }
  int currentIndex() const { return current_; }
  const QualityLevelSettings& current() const { return levels_[std::size_t(current_)]; }
  /// -1 when no level has that name.
  int IndexOf(std::string_view name) const;

  /// Switches levels and tells every listener; a level that does not exist is refused with a
  /// warning and false, and nothing changes. Choosing the current level again notifies no one.
  bool SetLevel(int index);
  bool SetLevel(std::string_view name);

  /// Returns an id for RemoveListener. A listener may add or remove listeners while called.
  int AddListener(Listener listener);
  void RemoveListener(int id);

  /// What the engine uses for a level of that name (Low, Medium, High, Ultra), or for that place
  /// in the list when the name is its own.
  static QualityLevelSettings DefaultsFor(std::string_view name, int index);

 private:
  // The reader itself; its faults unwind to FromProject.
  QualitySettings(const ProjectSettings& project, const std::string& shownName);
  std::vector<QualityLevelSettings> levels_;
  int current_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
