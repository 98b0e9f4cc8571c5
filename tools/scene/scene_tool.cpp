#include "scene_tool.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/scene_writer.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// "scenes/Garage.json" in folder "scenes" gives "Garage"; false for anything else.
bool NameIn(const std::string& relative, std::string_view folder, std::string& name) {
  const std::string prefix = std::string(folder) + "/";
  constexpr std::string_view kJson = ".json";
  if (relative.rfind(prefix, 0) != 0 || relative.size() <= prefix.size() + kJson.size()) return false;
  if (relative.compare(relative.size() - kJson.size(), kJson.size(), kJson) != 0) return false;
  name = relative.substr(prefix.size(), relative.size() - prefix.size() - kJson.size());
  return true;
}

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
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

void DestroyAll(const std::vector<engine::GameObject*>& roots) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) engine::Object::DestroyImmediate(*it);
}

std::string TypeName(const engine::Component& component) {
  const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
  return info != nullptr ? info->name() : typeid(component).name();
}

struct Counts {
  std::size_t objects = 0;
  std::map<std::string, std::size_t> components;
  std::map<std::string, std::size_t> templates;
};

// Every object counts, also those inside template instances: they are what the scene costs at run time.
void Count(engine::GameObject& root, const engine::SceneRecord* record, Counts& counts) {
  root.Walk([&](engine::GameObject& object) {
    ++counts.objects;
    for (std::size_t i = 1; i < object.componentCount(); ++i) ++counts.components[TypeName(*object.GetComponentAt(i))];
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
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

fs::path SceneTool::RootWithoutFiles() const {
  if (contentDir_) return *contentDir_;
  // Run inside a content folder, or from the top of the source tree, the folder is found by itself.
  const fs::path here = fs::current_path();
  if (std::optional<fs::path> above = RootAbove(here / "project.json")) return *above;
  if (fs::is_regular_file(here / "content" / "project.json")) return here / "content";
  return engine::Content::DefaultRoot();
}

bool SceneTool::Locate(const std::string& file, Located& located) {
  std::error_code ec;
  located.file = fs::weakly_canonical(fs::absolute(file), ec);
  if (ec) located.file = fs::absolute(file);
  if (contentDir_) {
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

bool SceneTool::Open(const fs::path& root) {
  if (content_ != nullptr && openRoot_ == root) return true;
  // One folder open at a time: a Content makes itself the library the readers use.
  content_.reset();
  openRoot_.clear();
  terms_.reset();
  termsError_.clear();
  engine::LoadResult<std::unique_ptr<engine::Content>> opened = engine::Content::Open(root);
  if (!opened) {
    err_ << opened.error().what() << "\n";
    return false;
  }
  content_ = std::move(*opened);
  openRoot_ = root;
  return true;
}

int SceneTool::Validate(const std::vector<std::string>& files) {
  std::vector<std::string> paths = files;
  if (paths.empty()) {
    const fs::path root = RootWithoutFiles();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path().string());
    }
    if (ec) {
      err_ << root.string() << ": cannot be listed: " << ec.message() << "\n";
      return 1;
    }
    if (paths.empty()) {
      err_ << root.string() << ": holds no content files\n";
      return 1;
    }
    std::sort(paths.begin(), paths.end());
  }
  bool failed = false;
  for (const std::string& path : paths) {
    Located located;
    if (!Locate(path, located)) {
      failed = true;
      continue;
    }
    if (!Open(located.root)) return 1;
    engine::SceneRecord record;
    const engine::LoadResult<void> checked = content_->ValidateFile(located.relative, &record);
    if (checked && !CheckTerms(located)) {
      failed = true;
      continue;
    }
    if (checked) {
      out_ << "ok  " << located.relative << "\n";
    } else {
      err_ << checked.error().what() << "\n";
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

bool SceneTool::CheckTerms(const Located& located) {
  std::string name;
  if (NameIn(located.relative, "templates", name)) {
    engine::LoadResult<engine::GameObject*> root = content_->templates().Load(name);
    return root && CheckTerms(**root, located.relative);
  }
  if (!NameIn(located.relative, "scenes", name)) return true;
  bool clean = true;
  // Offstage, as ValidateFile read it: the texts are looked at, never woken.
  runtime_.scenes().BuildOffstage([&] {
    engine::LoadResult<std::vector<engine::GameObject*>> roots = content_->ReadScene(name);
    if (!roots) {
      clean = false;
      return;
    }
    for (engine::GameObject* root : *roots) clean = CheckTerms(*root, located.relative) && clean;
  });
  return clean;
}

bool SceneTool::CheckTerms(engine::GameObject& root, const std::string& file) {
  bool clean = true;
  root.Walk([&](engine::GameObject& object) {
    for (const engine::Text* text : object.GetComponents<engine::Text>()) {
      if (text->term.empty()) continue;
      if (!terms_ && termsError_.empty()) {
        engine::LoadResult<engine::Localization> terms = engine::Localization::Load(content_->directory(), "");
        if (terms) terms_.emplace(std::move(*terms));
        else termsError_ = terms.error().what();
      }
      const auto report = [&](const std::string& message) {
        err_ << engine::LoadError(file, PathOf(object), "term", message).what() << "\n";
        clean = false;
      };
      if (!terms_) {
        report("the terms cannot be read: " + termsError_);
        continue;
      }
      if (!terms_->HasLanguage("ru", false)) report("the terms have no Russian column for '" + text->term + "'");
      for (const engine::Language& language : terms_->languages())
        if (language.enabled() && terms_->Text(text->term, language.code()).empty())
          report("'" + text->term + "' has no " + language.name() + " text in " + std::string(engine::Localization::kTermsPath));
    }
    return true;
  });
  return clean;
}

int SceneTool::Stats(const std::string& file) {
  Located located;
  if (!Locate(file, located)) return 1;
  if (!Open(located.root)) return 1;
  std::string name;
  Counts counts;
  if (NameIn(located.relative, "scenes", name)) {
    engine::SceneRecord record;
    const engine::LoadResult<std::vector<engine::GameObject*>> roots = content_->ReadScene(name, &record);
    if (!roots) {
      err_ << roots.error().what() << "\n";
      return 1;
    }
    for (engine::GameObject* root : *roots) Count(*root, &record, counts);
    DestroyAll(*roots);
  } else if (NameIn(located.relative, "templates", name)) {
    const engine::LoadResult<engine::GameObject*> root = content_->templates().Load(name);
    if (!root) {
      err_ << root.error().what() << "\n";
      return 1;
    }
    Count(**root, content_->templates().RecordOf(name), counts);
  } else {
    err_ << located.relative << ": stats takes a scene (scenes/*.json) or a template (templates/**.json)\n";
    return 1;
  }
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
    if (!Locate(path, located) || !Open(located.root) || !FormatOne(located)) failed = true;
  }
  return failed ? 1 : 0;
}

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

engine::Json SceneTool::Canonical(const Located& located, const std::string& before) {
  std::string name;
  engine::TemplateLibrary& templates = content_->templates();
  if (NameIn(located.relative, "scenes", name)) {
    // Offstage, where nothing wakes: a woken scene would write what its behaviours did at start
    // (a text's translation beside its term, say) back into the file.
    engine::Json json;
    runtime_.scenes().BuildOffstage([&] {
      engine::SceneRecord record;
      const std::vector<engine::GameObject*> roots = engine::Unwrap(content_->ReadScene(name, &record));
      json = engine::SceneWriter(&templates, &record, &content_->project()).WriteScene(roots);
    });
    return json;
  }
  if (NameIn(located.relative, "templates", name)) {
    const engine::GameObject& root = *engine::Unwrap(templates.Load(name));
    return engine::SceneWriter(&templates, templates.RecordOf(name), &content_->project()).WriteTemplate(root);
  }
  // Project settings and assets have no writer of their own: only the layout changes, never a value.
  return engine::Unwrap(engine::JsonFile::Parse(before, located.relative));
}

}  // namespace tools
