// SceneTool: the work behind vornhaul-scene. It finds the content folder a file belongs to, opens
// it the way the game does, and checks (validate), summarises (stats) or rewrites in canonical form
// (format) scene, template, project and asset files. Each command returns the process exit code.
#pragma once

#include <filesystem>
#include <iosfwd>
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

  /// Loads every file (all *.json of the content folder when `files` is empty), and checks that every
  /// text of a scene or template that names a term has it in English, Russian and each other language
  /// players may pick; 1 if any failed.
  int Validate(const std::vector<std::string>& files);
  /// Objects, components per type and templates used by one scene or template file.
  int Stats(const std::string& file);
  /// Rewrites each file in the form the writer produces; files already in that form are left alone.
  int Format(const std::vector<std::string>& files);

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
  /// Reports each text under the file's objects whose term lacks a translation; false if there was one.
  bool CheckTerms(const Located& located);
  bool CheckTerms(engine::GameObject& root, const std::string& file);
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
};

}  // namespace tools
