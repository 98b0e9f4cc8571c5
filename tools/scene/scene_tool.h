// SceneTool: the work behind vornhaul-scene. It finds the content folder a file belongs to, opens
// it the way the game does, and checks (validate), summarises (stats) or rewrites in canonical form
// (format) scene, template, project and asset files. Each command returns the process exit code.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/locale/localization.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json.h"

namespace tools {

class SceneTool {
 public:
  /// Without `contentDir`, each file's content folder is the nearest folder above it that holds a
  /// project.json.
  SceneTool(std::optional<std::filesystem::path> contentDir, std::ostream& out, std::ostream& err);
  ~SceneTool();
  SceneTool(const SceneTool&) = delete;
  SceneTool& operator=(const SceneTool&) = delete;

  /// Loads every file with the game's own loaders (the whole content folder when `files` is empty),
  /// and checks that every text of a scene or template that names a term has it in English, Russian
  /// and each other language players may pick, and that every car's attachments lie directly under
  /// the car with fly-in flags of their own; 1 if any failed. The whole folder passes exactly when
  /// the game can start on it: the project with its quality levels, developer scenes and a file for
  /// each scene of the build order, the terms table, every scene, template and asset, and nothing
  /// the game would not know what to do with (a stray file, a folder where a file belongs).
  int Validate(const std::vector<std::string>& files);
  /// Checks `text` as the file `relative` of the content folder at `root` (a scene, a template or
  /// project.json) would be checked, without reading or writing that file; 1 if refused.
  int ValidateText(const std::filesystem::path& root, const std::string& relative, const std::string& text);
  /// Objects, components per type and templates used by one scene or template file.
  int Stats(const std::string& file);
  /// Rewrites each file in the form the writer produces; files already in that form are left alone.
  int Format(const std::vector<std::string>& files);
  /// Runs a level-building operation (a subcommand LevelBuilder names) of the scene's zombie
  /// placement tool on a scene file and writes the scene back in canonical form; 1 if refused.
  int Build(const std::string& operation, const std::string& file);

 private:
  // A file as the content folder sees it.
  struct Located {
    std::filesystem::path file;
    std::filesystem::path root;
    std::string relative;  // under the root, with '/'
  };

  bool Locate(const std::string& file, Located& located);
  std::optional<std::filesystem::path> RootAbove(const std::filesystem::path& file) const;
  std::filesystem::path RootWithoutFiles() const;
  bool Open(const std::filesystem::path& root);
  bool FormatOne(const Located& located);
  int ValidateFolder(const std::filesystem::path& root);
  bool ValidateOne(const Located& located);
  /// What the game does at start with the project beyond reading it; false after reporting a fault.
  bool CheckProjectAtStart(const engine::ProjectSettings& project, bool filesToo);
  /// Reads the open folder's terms table the first time it is needed; false after reporting why not.
  bool CheckTermsTable();
  void LoadTermsOnce();
  void Report(const std::string& relative, const std::string& message);
  /// The checks of the file's objects: their texts' terms and their cars' attachments; false after
  /// reporting a fault.
  bool CheckObjects(const Located& located);
  bool CheckObjects(const std::vector<engine::GameObject*>& roots, const std::string& file);
  bool CheckObjects(engine::GameObject& root, const std::string& file);
  /// Reports each text under `root` whose term lacks a translation; false if there was one.
  bool CheckTerms(engine::GameObject& root, const std::string& file);
  /// Reports each attachment of a car (an object with CarsStats) that is not a direct child of the
  /// car, each whose fly-in flag equals another saved key of the game, and each whose flag another
  /// car checked before in this folder already has, as an attachment's flag or a saved key ("Car1"
  /// with "1Ram" and "Car11" with "Ram" would share "Car11Ram"); false if there was one.
  bool CheckCars(engine::GameObject& root, const std::string& file);
  /// An extra level asks for no more pickups than it has places for them; false after reporting.
  bool CheckExtraLevel(engine::GameObject& root, const std::string& file);
  /// The cross-car part of CheckCars for one car, its fly-in flags given; false after reporting.
  bool CheckAcrossCars(const std::string& car, const std::map<std::string, std::string>& flags, const std::string& file,
                       const std::string& path);
  /// The file's JSON as it is written back. Throws LoadError, or std::runtime_error from the writer.
  engine::Json Canonical(const Located& located, const std::string& before);

  engine::Runtime runtime_;  // before content_: templates are objects, freed while it still exists
  std::optional<std::filesystem::path> contentDir_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<engine::Content> content_;
  std::filesystem::path openRoot_;
  // The open folder's terms, read when the first text that names one is checked.
  std::optional<engine::Localization> terms_;
  std::string termsError_;
  bool termsReported_ = false;
  // What the cars checked so far in the open folder hold: each fly-in flag and each saved key, with
  // the car it belongs to and, for a flag, the attachment's path.
  struct Holder {
    std::string car;
    std::string what;
  };
  std::map<std::string, Holder> carFlags_;
  std::map<std::string, std::string> carKeys_;
};

}  // namespace tools
