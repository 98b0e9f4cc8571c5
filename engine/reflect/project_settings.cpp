/*
 * Builds validated project settings from a JSON object and answers queries about layers,
 * collisions and named values. Load parses the file and passes the document to FromJson, which
 * runs Read behind GuardLoadOf, so a fault thrown at any depth comes back as a LoadError. Read
 * fills a local object and returns it only after the last check, so callers do not see half-read
 * settings. Override can later replace or add a named setting.
 */
#include "engine/reflect/project_settings.h"

#include <charconv>

#include "engine/reflect/json_file.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/read_context.h"

namespace engine {

LoadResult<ProjectSettings> ProjectSettings::Load(const std::filesystem::path& file, const std::string& shownName) {
  LoadResult<Json> json = JsonFile::Read(file, shownName);
  if (!json) return json.error();
  return FromJson(*json, shownName);
}

LoadResult<ProjectSettings> ProjectSettings::FromJson(const Json& json, const std::string& shownName) {
  return GuardLoadOf(shownName, [&] { return Read(json, shownName); });
}

ProjectSettings ProjectSettings::Read(const Json& json, const std::string& shownName) {
  ReadContext context(shownName);
  ProjectSettings settings;
  // Every layer collides with every other until a pair is listed; "ignoredCollisions" only clears
  // bits.
  settings.masks_.fill(0xFFFFFFFFu);
  if (!json.is_object()) context.Fail("the project settings are a JSON object");
  // Keys are handled in document order, and the scope makes a fault inside a branch name its key.
  // Unknown keys are refused, so a misspelt one does not pass unnoticed.
  for (const auto& [key, value] : json.items()) {
    ReadContext::FieldScope scope(context, key);
    if (key == "scenes") {
      if (!value.is_array() || value.empty()) context.Fail("expects a list of scene names, the first scene first");
      for (const Json& name : value) {
        if (!name.is_string() || name.get<std::string>().empty()) context.Fail("a scene name is a non-empty string");
        for (const std::string& known : settings.scenes_)
          if (known == name.get<std::string>()) context.Fail("the scene '" + known + "' is listed twice");
        settings.scenes_.push_back(name.get<std::string>());
      }
    } else if (key == "layers") {
      if (!value.is_array() || value.size() > 32) context.Fail("expects a list of at most 32 layer names");
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) context.Fail("a layer name is a string (\"\" for an unnamed layer)");
        const std::string name = value[i].get<std::string>();
        // LayerIndex sees the names stored so far, which is how a repeat is found. Empty names are
        // exempt, since several layers may stay unnamed. The position in the list is the layer's
        // number.
        if (!name.empty() && settings.LayerIndex(name) >= 0) context.Fail("the layer '" + name + "' is named twice");
        settings.layers_[i] = name;
      }
    } else if (key == "ignoredCollisions") {
      if (!value.is_array()) context.Fail("expects a list of layer pairs that never collide");
      for (const Json& pair : value) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          context.Fail("a pair is [\"LayerA\", \"LayerB\"]");
        // Names are looked up among the layers already read, so "layers" has to come before
        // "ignoredCollisions" in the document.
        const int a = settings.LayerIndex(pair[0].get<std::string>());
        const int b = settings.LayerIndex(pair[1].get<std::string>());
        if (a < 0 || b < 0) context.Fail("no layer is named " + (a < 0 ? pair[0] : pair[1]).dump());
        // Both directions are cleared to keep the masks symmetric. For layers 0 and 3, mask 0
        // loses bit 3 (0xFFFFFFF7) and mask 3 loses bit 0 (0xFFFFFFFE). A layer paired with itself
        // stops colliding with itself.
        settings.masks_[std::size_t(a)] &= ~(1u << b);
        settings.masks_[std::size_t(b)] &= ~(1u << a);
      }
    } else if (key == "fixedTimestep") {
      if (!value.is_number() || !(value.get<double>() > 0.0) || value.get<double>() > 1.0)
        context.Fail("expects a step in seconds, above 0 and at most 1");
      settings.fixedTimestep_ = value.get<double>();
    } else if (key == "qualityLevels") {
      if (!value.is_array() || value.empty()) context.Fail("expects a list of quality levels");
      for (const Json& level : value) {
        if (!level.is_object() || !level.contains("name") || !level["name"].is_string())
          context.Fail("a quality level is an object with a \"name\"");
        // The level keeps a copy of its whole object, and the name is then erased from it because
        // it has its own member; `values` is left with the remaining keys.
        QualityLevel q{level["name"].get<std::string>(), level};
        q.values.erase("name");
        settings.qualityLevels_.push_back(std::move(q));
      }
    } else if (key == "defaultQualityLevel") {
      if (!value.is_number_integer()) context.Fail("expects the index of a quality level");
      settings.defaultQualityLevel_ = json_numbers::ToInt(value, context);
    } else if (key == "settings") {
      if (!value.is_object()) context.Fail("expects an object of named settings");
      for (const auto& [name, setting] : value.items()) {
        if (!setting.is_string() && !setting.is_number() && !setting.is_boolean()) {
          // A second scope, so that the error names the individual setting and not just
          // "settings".
          ReadContext::FieldScope inner(context, name);
          context.Fail("a setting is a string, a number or true/false");
        }
        settings.settings_.emplace(name, setting);
      }
    } else {
      context.Fail("the project settings have no '" + key + "'");
    }
  }
  if (settings.scenes_.empty()) context.Fail("the project lists no \"scenes\"");
  // Checked after the loop because the index may stand before the list it refers to. With three
  // levels, 0 to 2 are valid; with no levels listed, only a negative index is refused.
  if (settings.defaultQualityLevel_ < 0 ||
      (!settings.qualityLevels_.empty() && settings.defaultQualityLevel_ >= int(settings.qualityLevels_.size()))) {
    // The loop's scope for this key has ended, so it is opened again for the message.
    ReadContext::FieldScope scope(context, "defaultQualityLevel");
    context.Fail("is not the index of a quality level");
  }
  return settings;
}

// An empty name gives -1 at once; otherwise it would match the first unnamed layer.
int ProjectSettings::LayerIndex(std::string_view name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return int(i);
  return -1;
}

// Returns a reference, so an index outside 0..31 gets a static empty string that outlives the
// call. An unnamed layer gives an empty string too.
const std::string& ProjectSettings::LayerName(int index) const {
  static const std::string kNone;
  return index >= 0 && index < 32 ? layers_[std::size_t(index)] : kNone;
}

// The bounds test also protects the shift, which is undefined for a negative count or one of 32
// and more.
bool ProjectSettings::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (masks_[std::size_t(a)] & (1u << b)) != 0;
}

std::uint32_t ProjectSettings::CollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? masks_[std::size_t(layer)] : 0u;
}

// A setting of another kind counts as absent: a number is not turned into text here, nor text into
// a number in GetNumber.
std::optional<std::string> ProjectSettings::GetString(std::string_view key) const {
  const auto it = settings_.find(key);
  if (it == settings_.end() || !it->second.is_string()) return std::nullopt;
  return it->second.get<std::string>();
}

std::optional<double> ProjectSettings::GetNumber(std::string_view key) const {
  const auto it = settings_.find(key);
  if (it == settings_.end() || !it->second.is_number()) return std::nullopt;
  return it->second.get<double>();
}

}  // namespace engine

namespace engine {

// Text becomes a number only if the parse consumes all of it: "60" is stored as 60.0, while
// "60fps", " 60" and "+60" stay strings. The stored kind decides whether GetNumber or GetString
// finds it afterwards, whatever kind the setting had before.
void ProjectSettings::Override(const std::string& key, const std::string& text) {
  double number = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
    settings_[key] = number;
  } else {
    settings_[key] = text;
  }
}

}  // namespace engine
