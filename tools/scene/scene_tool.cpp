/*
 * Loads content files through the engine's readers to check, count, reformat or edit them, writing
 * problems to err_ and returning 0 or 1. Locate turns a path into a content root and a relative
 * path; Open must then make that root current before anything is read, and the relative path's
 * folder chooses the reader. Scenes are read and examined inside BuildOffstage. Validation goes
 * from ValidateOne through CheckObjects to the checks on terms, cars and extra levels, which carry
 * on after a fault so one run can report several. Loaded terms and cars' saved keys are shared
 * between files until another root is opened.
 */
#include "scene_tool.h"

#include "level_builder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <string_view>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/scene_writer.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// "scenes/Garage.json" in folder "scenes" gives "Garage"; false for anything else.
bool NameIn(const std::string& relative, std::string_view folder, std::string& name) {
  // The slash belongs to the prefix, so a folder whose name merely starts the same, such as
  // "scenes2", does not match.
  const std::string prefix = std::string(folder) + "/";
  constexpr std::string_view kJson = ".json";
  // At least one character must remain for the name: "scenes/.json" has 12, exactly 7 + 5, and is
  // refused. The same test keeps the unsigned subtractions below from wrapping.
  if (relative.rfind(prefix, 0) != 0 || relative.size() <= prefix.size() + kJson.size()) return false;
  if (relative.compare(relative.size() - kJson.size(), kJson.size(), kJson) != 0) return false;
  // Subfolders stay in the name: "templates/cars/Van.json" gives "cars/Van".
  name = relative.substr(prefix.size(), relative.size() - prefix.size() - kJson.size());
  return true;
}

// The sizes are compared first because text.size() - end.size() is unsigned and would wrap for a
// text shorter than the ending.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the game does with a file under content/, by where it lies and how it is named.
enum class Role { kProject, kTerms, kScene, kTemplate, kAsset, kCompanion, kUnknown };

// Without a slash find gives npos and the whole string comes back. Callers use this: a top folder
// equal to the relative path means the entry lies directly in the root.
std::string TopFolder(const std::string& relative) { return relative.substr(0, relative.find('/')); }

// The two exact paths are tested before the folder rules, as project.json lies in the root, where
// any other file is unknown.
Role RoleOf(const std::string& relative) {
  if (relative == "project.json") return Role::kProject;
  if (relative == engine::Localization::kTermsPath) return Role::kTerms;
  const std::string top = TopFolder(relative);
  if (top == relative) return Role::kUnknown;  // beside project.json only it may lie
  if (top == "scenes") return EndsWith(relative, ".json") ? Role::kScene : Role::kUnknown;
  if (top == "templates") return EndsWith(relative, ".json") ? Role::kTemplate : Role::kUnknown;
  if (const engine::AssetRegistry::Kind* kind = engine::AssetRegistry::KindOfFolder(top)) {
    // The kind's own extension is tried before its companions, so a file that fits both is treated
    // as an asset and is checked by itself.
    if (EndsWith(relative, kind->extension)) return Role::kAsset;
    for (const std::string& companion : kind->companions)
      if (EndsWith(relative, companion)) return Role::kCompanion;
  }
  return Role::kUnknown;
}

// The extension of the files the game reads in `top`, or empty for a folder it does not read.
std::string ExtensionIn(const std::string& top) {
  if (top == "scenes" || top == "templates") return ".json";
  if (const engine::AssetRegistry::Kind* kind = engine::AssetRegistry::KindOfFolder(top)) return kind->extension;
  return {};
}

// Why the game would not know what to do with the file or folder, for the report.
std::string UnknownWhy(const std::string& relative, bool folder) {
  // The tests run from the special case to the general one: locale/, then entries in the root,
  // then folders without an extension of their own. The last two messages can therefore rely on a
  // non-empty extension.
  const std::string top = TopFolder(relative);
  if (top == "locale")
    return folder ? "is a folder in locale/, which holds only terms.csv" : "is not read by the game: locale/ holds only terms.csv";
  const std::string extension = ExtensionIn(top);
  // Any file in the root comes here, but a folder only when the game reads nothing in it. "scenes"
  // given as a path goes on to the message that a .json file was expected.
  if (top == relative && (folder ? extension.empty() : true)) {
    std::string folders = "scenes, templates, locale";
    for (const engine::AssetRegistry::Kind* kind : engine::AssetRegistry::Kinds()) folders += ", " + kind->folder;
    return folder ? "is not a folder the game reads (it reads " + folders + ")"
                  : "is not read by the game: beside project.json there are only the folders " + folders;
  }
  if (extension.empty()) return "is in " + top + "/, a folder the game does not read";
  if (folder) return "is a folder where the game expects a " + extension + " file";
  return "is not read by the game: " + top + "/ holds " + extension + " files";
}

// Binary mode keeps line ends as they are on disk, which FormatOne needs for its exact comparison.
// An empty file succeeds with an empty text: the failure of inserting nothing is set on buffer,
// not on in.
bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

// "Canvas/Panel/Title": how load errors name an object.
std::string PathOf(const engine::GameObject& object) {
  // Built from the object upwards, putting each parent's name in front, so the root's name ends up
  // first.
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// typeid on a reference to a polymorphic object gives its dynamic type, so a derived component is
// found under its own type. An unregistered type falls back to the implementation's typeid name,
// which can differ between compilers.
std::string TypeName(const engine::Component& component) {
  const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
  return info != nullptr ? info->name() : typeid(component).name();
}

// The maps are ordered by key, which is what makes Stats print types and templates in a stable,
// sorted order.
struct Counts {
  std::size_t objects = 0;
  std::map<std::string, std::size_t> components;
  std::map<std::string, std::size_t> templates;
};

// Every object counts, also those inside template instances: they are what the scene costs at run time.
void Count(engine::GameObject& root, const engine::SceneRecord* record, Counts& counts) {
  root.Walk([&](engine::GameObject& object) {
    ++counts.objects;
    // Starts at 1, so the component at index 0 is left out: an object with five components adds
    // four to the tally.
    for (std::size_t i = 1; i < object.componentCount(); ++i) ++counts.components[TypeName(*object.GetComponentAt(i))];
    // Instances are known from the record alone; with a null record the objects and components are
    // still counted and the template tally stays empty.
    if (record != nullptr) {
      if (const std::string* path = record->InstanceOf(object)) ++counts.templates[*path];
    }
    return true;
  });
}

}  // namespace

SceneTool::SceneTool(std::optional<fs::path> contentDir, std::ostream& out, std::ostream& err)
    : contentDir_(std::move(contentDir)), out_(out), err_(err) {}

SceneTool::~SceneTool() = default;

std::optional<fs::path> SceneTool::RootAbove(const fs::path& file) const {
  std::error_code ec;
  for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_regular_file(dir / "project.json", ec)) return dir;
    // The parent of a root path is that path itself, so without this break the loop would never
    // end for an absolute path.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

fs::path SceneTool::RootWithoutFiles() const {
  // The order is: the folder given on the command line, a content folder at or above the working
  // directory, a "content" folder directly below it, and last the engine's default.
  if (contentDir_) return *contentDir_;
  // Run inside a content folder, or from the top of the source tree, the folder is found by itself.
  const fs::path here = fs::current_path();
  // RootAbove begins at its argument's parent, so a file name is appended to make the search start
  // in the working directory itself. That file need not exist.
  if (std::optional<fs::path> above = RootAbove(here / "project.json")) return *above;
  if (fs::is_regular_file(here / "content" / "project.json")) return here / "content";
  return engine::Content::DefaultRoot();
}

// Fills in the file, its root and its path relative to that root; the relative path is never empty
// on success. Failures are reported under the name as the user typed it.
bool SceneTool::Locate(const std::string& file, Located& located) {
  std::error_code ec;
  // Resolves links and ".." in the part of the path that exists and accepts a missing tail, so a
  // file that is not there still gets as far as the reader. On failure the plain absolute path is
  // used.
  located.file = fs::weakly_canonical(fs::absolute(file), ec);
  if (ec) located.file = fs::absolute(file);
  if (contentDir_) {
    // The root is resolved in the same way as the file; otherwise a link in one of them could make
    // a file inside the folder seem to lie outside it.
    located.root = fs::weakly_canonical(fs::absolute(*contentDir_), ec);
    if (ec) located.root = fs::absolute(*contentDir_);
  } else if (std::optional<fs::path> above = RootAbove(located.file)) {
    located.root = *above;
  } else {
    err_ << file << ": is not inside a content folder (no project.json in any folder above it)\n";
    return false;
  }
  located.relative = engine::ContentDirectory(located.root).Relative(located.file);
  if (located.relative.empty()) {
    err_ << file << ": is not inside the content folder " << located.root.string() << "\n";
    return false;
  }
  return true;
}

// Makes root the current content folder. Asking again for the open root keeps everything loaded,
// including the terms and the car maps; roots are compared as paths, not as places on disk. After
// a failure content_ is null and openRoot_ empty, so a later call tries again.
bool SceneTool::Open(const fs::path& root) {
  if (content_ != nullptr && openRoot_ == root) return true;
  // One folder open at a time: a Content makes itself the library the readers use.
  content_.reset();
  openRoot_.clear();
  // The terms belong to the old root. A leftover error would also count as an attempt already made
  // and keep LoadTermsOnce from reading the new root's table.
  terms_.reset();
  termsError_.clear();
  termsReported_ = false;
  carFlags_.clear();
  carKeys_.clear();
  engine::LoadResult<std::unique_ptr<engine::Content>> opened = engine::Content::Open(root);
  if (!opened) {
    err_ << opened.error().what() << "\n";
    return false;
  }
  // Set only once opening has succeeded, together with openRoot_, so the early return above never
  // meets a half-opened folder.
  content_ = std::move(*opened);
  openRoot_ = root;
  return true;
}

// A bad file is noted and the rest are still checked, but a root that cannot be opened ends the
// run. Files from different roots can be mixed; a change of root reopens the content and clears
// the car maps, so cars are not compared across it.
int SceneTool::Validate(const std::vector<std::string>& files) {
  // The cars are compared among the files of this run only.
  carFlags_.clear();
  carKeys_.clear();
  if (files.empty()) return ValidateFolder(RootWithoutFiles());
  bool failed = false;
  for (const std::string& path : files) {
    Located located;
    if (!Locate(path, located)) {
      failed = true;
      continue;
    }
    if (!Open(located.root)) return 1;
    if (!ValidateOne(located)) failed = true;
  }
  return failed ? 1 : 0;
}

// Lists the whole tree first, then judges the entries in sorted order. Folders are checked for
// their place and name, files by ValidateOne.
int SceneTool::ValidateFolder(const fs::path& given) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(given), ec);
  if (ec) root = fs::absolute(given);
  if (!fs::is_directory(root, ec)) {
    err_ << root.string() << ": is not a content folder\n";
    return 1;
  }
  if (!Open(root)) return 1;
  // Listed first and sorted, so the report reads in the same order on every machine.
  struct Entry {
    std::string relative;
    fs::path file;
    bool folder;
    bool regular;
  };
  std::vector<Entry> entries;
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which ends the listing: an entry whose status cannot be read, such as a
    // broken link, is still recorded and reported later.
    std::error_code statusError;
    const bool folder = it->is_directory(statusError);
    const std::string relative = engine::ContentDirectory(root).Relative(it->path());
    // An entry for which no relative path can be formed keeps its full path, so that it still has
    // a name in the report.
    entries.push_back({relative.empty() ? it->path().string() : relative, it->path(), folder,
                       !folder && it->is_regular_file(statusError)});
  }
  // An incomplete listing is given up altogether, since checking part of the folder could pass for
  // a check of all of it.
  if (ec) {
    err_ << root.string() << ": cannot be listed: " << ec.message() << "\n";
    return 1;
  }
  // A folder's path is a prefix of the paths inside it and so sorts before them. The loop below
  // depends on this: a folder must be refused before its contents come up.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.relative < b.relative; });

  bool failed = false;
  std::vector<std::string> refusedFolders;  // what lies inside one is not reported again
  for (const Entry& entry : entries) {
    // The slash is added so that refusing "levels" skips "levels/a.json" but not "levels2/a.json".
    const bool inside = std::any_of(refusedFolders.begin(), refusedFolders.end(), [&](const std::string& folder) {
      return entry.relative.rfind(folder + "/", 0) == 0;
    });
    if (inside) continue;
    if (entry.folder) {
      const std::string top = TopFolder(entry.relative);
      const std::string extension = ExtensionIn(top);
      // locale/ may hold no subfolder. In other folders the game reads, subfolders are accepted
      // unless named like a file: "templates/cars" passes, a folder called "templates/Van.json"
      // does not.
      const bool known = top == "locale" ? entry.relative == top : !extension.empty() && !EndsWith(entry.relative, extension);
      if (!known) {
        Report(entry.relative, UnknownWhy(entry.relative, true));
        refusedFolders.push_back(entry.relative);
        failed = true;
      }
      continue;
    }
    if (!entry.regular) {
      Report(entry.relative, "is neither a file nor a folder (a broken link?)");
      failed = true;
      continue;
    }
    const Role role = RoleOf(entry.relative);
    if (role == Role::kCompanion) continue;  // read, and checked, with the file that names it
    Located located{entry.file, root, entry.relative};
    if (!ValidateOne(located)) failed = true;
  }
  // The game reads the terms at start whether a scene names one or not.
  std::error_code missing;
  // A terms table that exists is an entry of the list and was dealt with in the loop, so just the
  // missing one is left to report here.
  if (!fs::exists(root / engine::Localization::kTermsPath, missing) && !CheckTermsTable()) failed = true;
  return failed ? 1 : 0;
}

// Goes from cheap to costly: kind of entry, role by path, loading by the engine, then what loading
// alone does not show. Each stage relies on the ones before it, so the first that fails ends the
// check, and "ok" is printed only after the last.
bool SceneTool::ValidateOne(const Located& located) {
  const Role role = RoleOf(located.relative);
  std::error_code ec;
  // Tested before the role is acted on, because a folder named like a content file would otherwise
  // be handed to a reader.
  if (fs::is_directory(located.file, ec)) {
    Report(located.relative, role == Role::kUnknown ? UnknownWhy(located.relative, true) : "is a folder, not a file");
    return false;
  }
  switch (role) {
    case Role::kUnknown: Report(located.relative, UnknownWhy(located.relative, false)); return false;
    case Role::kCompanion: out_ << "ok  " << located.relative << " (read with the file that names it)\n"; return true;
    case Role::kTerms:
      if (!CheckTermsTable()) return false;
      out_ << "ok  " << located.relative << "\n";
      return true;
    default: break;
  }
  engine::SceneRecord record;
  // The engine's own check comes first; CheckObjects later loads the same file again and gives no
  // message of its own if that fails.
  const engine::LoadResult<void> checked = content_->ValidateFile(located.relative, &record);
  if (!checked) {
    err_ << checked.error().what() << "\n";
    return false;
  }
  // Uses the settings content_ already holds for the open root, the same ones the build order
  // below is taken from.
  if (role == Role::kProject && !CheckProjectAtStart(content_->project(), true)) return false;
  if (role == Role::kScene) {
    std::string name;
    NameIn(located.relative, "scenes", name);
    // A scene that loads without error still fails if its name is missing from this list. The
    // comparison is exact, so upper and lower case matter.
    const std::vector<std::string>& order = content_->project().scenes();
    if (std::find(order.begin(), order.end(), name) == order.end()) {
      Report(located.relative, "is not in the project's build order (\"scenes\" in project.json), so the game never loads it");
      return false;
    }
  }
  if (!CheckObjects(located)) return false;
  out_ << "ok  " << located.relative << "\n";
  return true;
}

// Each check runs whatever the others found, so all their messages appear together. With filesToo
// false the scene files are left alone: that check asks content_, which knows the project on disk
// and not the one passed in.
bool SceneTool::CheckProjectAtStart(const engine::ProjectSettings& project, bool filesToo) {
  bool clean = true;
  const engine::LoadResult<engine::QualitySettings> quality = engine::QualitySettings::FromProject(project);
  if (!quality) {
    err_ << quality.error().what() << "\n";
    clean = false;
  }
  const engine::LoadResult<std::vector<std::string>> developer = engine::Application::ReadDeveloperScenes(project);
  if (!developer) {
    err_ << developer.error().what() << "\n";
    clean = false;
  }
  if (!filesToo) return clean;
  if (const engine::LoadResult<void> files = content_->CheckSceneFiles(); !files) {
    err_ << files.error().what() << "\n";
    clean = false;
  }
  return clean;
}

// Needs an open content_. Afterwards either terms_ is set or termsError_ holds the reason, and
// either one stops a second attempt, so a broken table is read once per root.
void SceneTool::LoadTermsOnce() {
  if (terms_ || !termsError_.empty()) return;
  engine::LoadResult<engine::Localization> terms = engine::Localization::Load(content_->directory(), "");
  if (terms) terms_.emplace(std::move(*terms));
  else termsError_ = terms.error().what();
}

// The failure is printed once for each opened root, but every call returns false, so each caller
// still counts it.
bool SceneTool::CheckTermsTable() {
  LoadTermsOnce();
  if (terms_) return true;
  if (!termsReported_) err_ << termsError_ << "\n";
  termsReported_ = true;
  return false;
}

void SceneTool::Report(const std::string& relative, const std::string& message) {
  err_ << relative << ": " << message << "\n";
}

// Checks a text as if it stood at relative under root, without reading that file. The root still
// matters: it supplies the content the text is read against.
int SceneTool::ValidateText(const fs::path& root, const std::string& relative, const std::string& text) {
  if (!Open(root)) return 1;
  // A text is checked on its own: its cars meet none of an earlier call's.
  carFlags_.clear();
  carKeys_.clear();
  std::string name;
  bool clean = true;
  switch (RoleOf(relative)) {
    case Role::kScene: {
      NameIn(relative, "scenes", name);
      // The lambda cannot return from ValidateText, so its result leaves through clean, captured
      // by reference.
      runtime_.scenes().BuildOffstage([&] {
        const engine::LoadResult<std::vector<engine::GameObject*>> roots = content_->ReadSceneText(name, text);
        if (!roots) {
          err_ << roots.error().what() << "\n";
          clean = false;
          return;
        }
        clean = CheckObjects(*roots, relative);
      });
      return clean ? 0 : 1;
    }
    case Role::kTemplate: {
      NameIn(relative, "templates", name);
      const engine::LoadResult<engine::GameObject*> root = content_->templates().ReadText(name, text);
      if (!root) {
        err_ << root.error().what() << "\n";
        return 1;
      }
      clean = CheckObjects(**root, relative);
      // The object built from the text is destroyed here, after its last use. Templates obtained
      // through Load elsewhere are not destroyed by their users.
      engine::Object::DestroyImmediate(*root);
      return clean ? 0 : 1;
    }
    case Role::kProject: {
      // A parse error is passed on as the project's own result, so the single test below covers
      // bad JSON and bad settings alike.
      const engine::LoadResult<engine::Json> json = engine::JsonFile::Parse(text, relative);
      const engine::LoadResult<engine::ProjectSettings> project =
          json ? engine::ProjectSettings::FromJson(*json, relative) : engine::LoadResult<engine::ProjectSettings>(json.error());
      if (!project) {
        err_ << project.error().what() << "\n";
        return 1;
      }
      // False, because the settings come from the text while the scene files would be checked
      // against the project on disk.
      return CheckProjectAtStart(*project, false) ? 0 : 1;
    }
    default:
      Report(relative, "only a scene, a template or project.json can be checked from its text");
      return 1;
  }
}

// Reads the file again to get at its objects. A failed load returns false silently, ValidateOne
// having already put the file through ValidateFile, which reports such errors.
bool SceneTool::CheckObjects(const Located& located) {
  std::string name;
  if (NameIn(located.relative, "templates", name)) {
    engine::LoadResult<engine::GameObject*> root = content_->templates().Load(name);
    return root && CheckObjects(**root, located.relative);
  }
  // Project settings and assets have no objects to look at, so they pass.
  if (!NameIn(located.relative, "scenes", name)) return true;
  bool clean = true;
  // Offstage, as ValidateFile read it: the texts are looked at, never woken.
  runtime_.scenes().BuildOffstage([&] {
    engine::LoadResult<std::vector<engine::GameObject*>> roots = content_->ReadScene(name);
    if (!roots) {
      clean = false;
      return;
    }
    clean = CheckObjects(*roots, located.relative);
  });
  return clean;
}

bool SceneTool::CheckObjects(const std::vector<engine::GameObject*>& roots, const std::string& file) {
  bool clean = true;
  // The call stands to the left of &&, so every root is checked even after one has failed; the
  // other way round, the first failure would hide the rest.
  for (engine::GameObject* root : roots) clean = CheckObjects(*root, file) && clean;
  return clean;
}

// Cars and the extra level are checked into variables first, so short-circuiting cannot skip a
// check. Their messages come before those about terms.
bool SceneTool::CheckObjects(engine::GameObject& root, const std::string& file) {
  const bool cars = CheckCars(root, file);
  const bool extra = CheckExtraLevel(root, file);
  return CheckTerms(root, file) && cars && extra;
}

bool SceneTool::CheckTerms(engine::GameObject& root, const std::string& file) {
  bool clean = true;
  root.Walk([&](engine::GameObject& object) {
    for (const engine::Text* text : object.GetComponents<engine::Text>()) {
      // A text without a term needs no lookup. As the table is loaded below this line, a file that
      // names no terms passes even when the table is broken.
      if (text->term.empty()) continue;
      LoadTermsOnce();
      const auto report = [&](const std::string& message) {
        err_ << engine::LoadError(file, PathOf(object), "term", message).what() << "\n";
        clean = false;
      };
      if (!terms_) {
        // Once under each root, at the first text: every one after it fails the same way.
        if (clean) report("names terms, and the terms cannot be read: " + termsError_);
        clean = false;
        continue;
      }
      // Russian is required whether or not the loop below would cover it, since that loop looks at
      // enabled languages alone.
      if (!terms_->HasLanguage("ru", false)) report("the terms have no Russian column for '" + text->term + "'");
      // One message for each enabled language in which the term is missing or empty, so one text
      // can give several.
      for (const engine::Language& language : terms_->languages())
        if (language.enabled() && terms_->Text(text->term, language.code()).empty())
          report("'" + text->term + "' has no " + language.name() + " text in " + std::string(engine::Localization::kTermsPath));
    }
    return true;
  });
  return clean;
}

// The run places its pickups each at a place of its own; a count beyond the places would leave the
// extra level short of what its maker meant, so such a level does not pass.
bool SceneTool::CheckExtraLevel(engine::GameObject& root, const std::string& file) {
  bool clean = true;
  root.Walk([&](engine::GameObject& object) {
    const game::GameManager* manager = object.GetComponent<game::GameManager>();
    if (manager == nullptr) return true;
    // No places object counts as no places: a count of 0 then passes and a count of 1 fails.
    const engine::GameObject* places = manager->extraLevelPartsPos.get();
    const int available = places != nullptr ? int(places->transform().children().size()) : 0;
    const int asked = manager->extraLevelPartsCountForCatch;
    // With five children under the places object, 0 to 5 pass, while 6 and -1 are reported.
    if (asked < 0 || asked > available) {
      err_ << engine::LoadError(file, PathOf(object), "extraLevelPartsCountForCatch",
                                std::to_string(asked) + " part pickups for " + std::to_string(available) +
                                    " places (the children of extraLevelPartsPos)")
                  .what()
           << "\n";
      clean = false;
    }
    return true;
  });
  return clean;
}

// A car's attachments are read by their place: a weapon takes its car's name from its grandparent,
// and an attachment's fly-in flag is its parent's name followed by its own. An attachment under a
// group object would never fire, and a flag equal to another saved key would overwrite it (or be
// found already set, so the fly-in never plays).
bool SceneTool::CheckCars(engine::GameObject& root, const std::string& file) {
  bool clean = true;
  root.Walk([&](engine::GameObject& car) {
    const game::CarsStats* stats = car.GetComponent<game::CarsStats>();
    // Returning true goes on with the walk, so a car is found at any depth and several under one
    // root are each checked.
    if (stats == nullptr) return true;
    const auto report = [&](const std::string& field, const std::string& message) {
      err_ << engine::LoadError(file, PathOf(car), field, message).what() << "\n";
      clean = false;
    };
    // Keeps the field with its index, such as "weaponObj[2]", so a message can point to the exact
    // entry in the file.
    struct Listed {
      std::string field;
      const engine::GameObject* attachment;
    };
    std::vector<Listed> listed;
    const auto list = [&](const char* field, const std::vector<engine::Ref<engine::GameObject>>& entries) {
      // Empty entries are skipped without renumbering: for an object, a null and another object
      // the fields are [0] and [2], as in the file.
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (const engine::GameObject* attachment = entries[i].get())
          listed.push_back({std::string(field) + "[" + std::to_string(i) + "]", attachment});
    };
    list("armorObj", stats->armorObj);
    list("weaponObj", stats->weaponObj);
    if (const engine::GameObject* turbo = stats->turboObj.get()) listed.push_back({"turboObj", turbo});

    // Everything a flag of this car must not equal: the car's own saved keys and the game's global
    // ones. Keys of other cars are compared later, in CheckAcrossCars.
    std::vector<std::string> taken = game::SaveKeys::CarKeys(car.name());
    for (std::string_view key : game::SaveKeys::kGlobalKeys) taken.emplace_back(key);
    // Fly-in flag -> the attachment that has it. One object may be listed twice (armour that is
    // also a weapon mount) and keeps one flag; two objects of one name share it.
    std::map<std::string, const engine::GameObject*> flags;
    // Receives just the flags that pass the tests below, so an attachment already refused causes
    // no second message across cars.
    std::map<std::string, std::string> flagPaths;
    for (const Listed& entry : listed) {
      const engine::Transform* parent = entry.attachment->transform().parent();
      const std::string path = PathOf(*entry.attachment);
      // Must come before the flag is formed: the flag uses the car's name, which is the parent's
      // name only for a direct child.
      if (parent != &car.transform()) {
        report(entry.field, "the attachment '" + path + "' is not a direct child of the car, so " +
                                (entry.field.rfind("weaponObj", 0) == 0 ? "its weapons do not find the car and never fire"
                                                                         : "its fly-in's flag is not formed from the car's name"));
        continue;
      }
      const std::string flag = game::SaveKeys::AttachmentKey(car.name(), entry.attachment->name());
      if (std::find(taken.begin(), taken.end(), flag) != taken.end()) {
        report(entry.field, "the attachment '" + path + "' has the fly-in flag '" + flag +
                                "', which is already a saved key of the game: rename the attachment");
        continue;
      }
      // emplace leaves the first holder in place. The same object listed again finds itself there
      // and is accepted; a different object with the same flag is reported.
      const auto [at, added] = flags.emplace(flag, entry.attachment);
      if (!added && at->second != entry.attachment)
        report(entry.field, "two attachments named '" + path + "' share the fly-in flag '" + flag +
                                "', so only the first to fly in ever does: rename one");
      flagPaths.emplace(flag, path);
    }
    // Called even when this car has failed already, so its keys are still recorded for the cars
    // that follow. CarName's result, not the raw object name, is what identifies a car there.
    if (!CheckAcrossCars(game::SaveKeys::CarName(car.name()), flagPaths, file, PathOf(car))) clean = false;
    return true;
  });
  return clean;
}

// Keys carry no separator between the car's name and what follows, so two cars' names can run into
// each other's attachments: whichever car comes second is reported. The same car met again (its
// template and an instance in a scene) is one car.
bool SceneTool::CheckAcrossCars(const std::string& car, const std::map<std::string, std::string>& flags, const std::string& file,
                                const std::string& path) {
  // Going by the rule above, the attachment "XLGun" of a car "Van" and the attachment "Gun" of a
  // car "VanXL" both get the flag "VanXLGun". The maps carry the cars met earlier; entries of the
  // same car are passed over.
  bool clean = true;
  const auto report = [&](const std::string& message) {
    err_ << engine::LoadError(file, path, "", message).what() << "\n";
    clean = false;
  };
  const std::vector<std::string> keys = game::SaveKeys::CarKeys(car);
  // The first of three comparisons: this car's keys against earlier flags, then its flags against
  // earlier keys, then its flags against earlier flags. Both directions are needed because either
  // car may come first.
  for (const std::string& key : keys)
    if (const auto other = carFlags_.find(key); other != carFlags_.end() && other->second.car != car)
      report("the car's saved key '" + key + "' is the fly-in flag of the attachment '" + other->second.what + "' of the car '" +
             other->second.car + "': rename that attachment");
  for (const auto& [flag, attachment] : flags) {
    if (const auto other = carKeys_.find(flag); other != carKeys_.end() && other->second != car)
      report("the attachment '" + attachment + "' has the fly-in flag '" + flag + "', which is a saved key of the car '" +
             other->second + "': rename the attachment");
    if (const auto other = carFlags_.find(flag); other != carFlags_.end() && other->second.car != car)
      report("the attachment '" + attachment + "' shares the fly-in flag '" + flag + "' with the attachment '" + other->second.what +
             "' of the car '" + other->second.car + "', so only the first to fly in ever does: rename one");
  }
  // Recorded after the comparisons and also for a car that failed them. emplace keeps the first
  // holder of a key, so later messages name the car that was met first.
  for (const std::string& key : keys) carKeys_.emplace(key, car);
  for (const auto& [flag, attachment] : flags) carFlags_.emplace(flag, Holder{car, attachment});
  return clean;
}

int SceneTool::Stats(const std::string& file) {
  Located located;
  if (!Locate(file, located)) return 1;
  if (!Open(located.root)) return 1;
  std::string name;
  Counts counts;
  if (NameIn(located.relative, "scenes", name)) {
    // Offstage, like format: counting a level must not start it (spawn its car, play its music).
    bool read = false;
    // The roots are counted inside the lambda, along with the record that ReadScene filled for
    // them. read stays false if loading failed, which then gives the exit code 1.
    runtime_.scenes().BuildOffstage([&] {
      engine::SceneRecord record;
      const engine::LoadResult<std::vector<engine::GameObject*>> roots = content_->ReadScene(name, &record);
      if (!roots) {
        err_ << roots.error().what() << "\n";
        return;
      }
      for (engine::GameObject* root : *roots) Count(*root, &record, counts);
      read = true;
    });
    if (!read) return 1;
  } else if (NameIn(located.relative, "templates", name)) {
    const engine::LoadResult<engine::GameObject*> root = content_->templates().Load(name);
    if (!root) {
      err_ << root.error().what() << "\n";
      return 1;
    }
    // A template is counted from the library's own copy and record. Count accepts a null record,
    // and the templates section then reads "none".
    Count(**root, content_->templates().RecordOf(name), counts);
  } else {
    err_ << located.relative << ": stats takes a scene (scenes/*.json) or a template (templates/**.json)\n";
    return 1;
  }
  // Printed only after reading has succeeded, so a failure leaves out_ without a partial table.
  out_ << located.relative << "\n";
  out_ << "objects: " << counts.objects << "\n";
  out_ << "components:" << (counts.components.empty() ? " none" : "") << "\n";
  for (const auto& [type, count] : counts.components) out_ << "  " << type << ": " << count << "\n";
  out_ << "templates:" << (counts.templates.empty() ? " none" : "") << "\n";
  for (const auto& [path, count] : counts.templates) out_ << "  " << path << ": " << count << "\n";
  return 0;
}

int SceneTool::Format(const std::vector<std::string>& files) {
  bool failed = false;
  for (const std::string& path : files) {
    Located located;
    // The order matters: Open needs the root from Locate, and FormatOne needs content_ from Open.
    // A failure at any step skips this file alone, unlike Validate, which stops when a root cannot
    // be opened.
    if (!Locate(path, located) || !Open(located.root) || !FormatOne(located)) failed = true;
  }
  return failed ? 1 : 0;
}

// Runs one operation on one scene and stores the result over the same file. The operation's name
// is checked before the content folder is opened.
int SceneTool::Build(const std::string& operation, const std::string& file) {
  const std::optional<LevelBuilder::Operation> op = LevelBuilder::Named(operation);
  Located located;
  std::string name;
  if (!op) {
    err_ << operation << ": is not a level-building operation\n";
    return 1;
  }
  if (!Locate(file, located) || !Open(located.root)) return 1;
  if (!NameIn(located.relative, "scenes", name)) {
    err_ << located.relative << ": is not a scene (scenes/NAME.json)\n";
    return 1;
  }
  // Filled in by Run and written only when Run has returned true. A refusal or an exception leaves
  // before Write, with the scene file untouched.
  engine::Json written;
  try {
    if (!LevelBuilder(runtime_, *content_).Run(*op, name, out_, err_, written)) return 1;
  } catch (const std::runtime_error& e) {  // what the writer cannot put in a file
    err_ << e.what() << "\n";
    return 1;
  }
  std::string error;
  if (!engine::JsonFile::Write(located.file, written, error)) {
    err_ << located.relative << ": " << error << "\n";
    return 1;
  }
  return 0;
}

// The file is replaced only if its text would change, so a second run over formatted files reports
// "unchanged" and writes nothing.
bool SceneTool::FormatOne(const Located& located) {
  std::string before;
  if (!ReadText(located.file, before)) {
    err_ << located.relative << ": cannot be read\n";
    return false;
  }
  engine::Json canonical;
  try {
    canonical = Canonical(located, before);
  } catch (const std::runtime_error& e) {  // LoadError, or what the writer cannot put in a file
    err_ << e.what() << "\n";
    return false;
  }
  // Compares text, not values: a file that differs from the canonical form by a single space is
  // rewritten.
  if (engine::JsonFile::Format(canonical) == before) {
    out_ << "unchanged " << located.relative << "\n";
    return true;
  }
  std::string error;
  if (!engine::JsonFile::Write(located.file, canonical, error)) {
    err_ << located.relative << ": " << error << "\n";
    return false;
  }
  out_ << "formatted " << located.relative << "\n";
  return true;
}

// Scenes and templates are read again through content_ and written by SceneWriter; before is used
// only for the other files. Failures leave as exceptions, which FormatOne catches.
engine::Json SceneTool::Canonical(const Located& located, const std::string& before) {
  std::string name;
  engine::TemplateLibrary& templates = content_->templates();
  if (NameIn(located.relative, "scenes", name)) {
    // Offstage, where nothing wakes: a woken scene would write what its behaviours did at start
    // (a text's translation beside its term, say) back into the file.
    engine::Json json;
    runtime_.scenes().BuildOffstage([&] {
      engine::SceneRecord record;
      // Unwrap turns a failed load into an exception, so the writer below never runs without
      // roots. The writer gets the record filled by this same read.
      const std::vector<engine::GameObject*> roots = engine::Unwrap(content_->ReadScene(name, &record));
      json = engine::SceneWriter(&templates, &record, &content_->project()).WriteScene(roots);
    });
    return json;
  }
  if (NameIn(located.relative, "templates", name)) {
    // The template stays the library's object: it is taken as const and written out with the
    // record the library keeps under the same name.
    const engine::GameObject& root = *engine::Unwrap(templates.Load(name));
    return engine::SceneWriter(&templates, templates.RecordOf(name), &content_->project()).WriteTemplate(root);
  }
  // Project settings and assets have no writer of their own: only the layout changes, never a value.
  return engine::Unwrap(engine::JsonFile::Parse(before, located.relative));
}

}  // namespace tools
