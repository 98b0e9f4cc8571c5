/*
 * Builds the list of quality levels and tells listeners when the chosen one changes. The list
 * comes from the built-in table or from the project, where each level starts as a copy of a
 * built-in row and its own keys overwrite single values. Once built, the list stays fixed and a
 * level's index equals its position, which choosing by name relies on. A value of the wrong kind
 * or range ends the whole load, and FromProject hands back the error.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/read_context.h"

namespace engine {
namespace {

// Tuned on a mid-range phone for High; Low keeps the frame inside budget on the slowest phones we
// support, Ultra is for desktops and tablets.
QualityLevelSettings Row(const char* name, int shadowMapSize, float shadowDistance, int msaa, float drawDistance,
                         int particleBudget, float lodBias, float renderScale, bool postProcessing) {
  // index stays 0 here; DefaultsFor sets it when it copies a row.
  QualityLevelSettings s;
  s.name = name;
  s.shadowMapSize = shadowMapSize;
  s.shadowDistance = shadowDistance;
  s.msaa = msaa;
  s.drawDistance = drawDistance;
  s.particleBudget = particleBudget;
  s.lodBias = lodBias;
  s.renderScale = renderScale;
  s.postProcessing = postProcessing;
  return s;
}

// The order matters: a level whose name is not in the table takes the row at its own place in the
// list.
const std::array<QualityLevelSettings, 4>& BuiltIn() {
  static const std::array<QualityLevelSettings, 4> levels = {
      Row("Low", 512, 25.0f, 0, 250.0f, 500, 0.5f, 0.75f, false),
      Row("Medium", 1024, 50.0f, 2, 400.0f, 1500, 0.75f, 1.0f, true),
      Row("High", 2048, 80.0f, 4, 600.0f, 3000, 1.0f, 1.0f, true),
      Row("Ultra", 4096, 120.0f, 8, 1000.0f, 6000, 1.5f, 1.0f, true),
  };
  return levels;
}
// The place of High in BuiltIn(); it must follow any change to the table's order.
constexpr int kBuiltInDefault = 2;

int ReadInt(const Json& value, ReadContext& context, bool (*valid)(int), const char* expects) {
  // Read whole first: a number beyond an int must not wrap round to one that passes.
  const std::int64_t whole = value.is_number_integer() ? value.get<std::int64_t>() : -1;
  // The unsigned test catches numbers past the signed 64-bit range, which turn negative when read:
  // 18446744073709551615 becomes -1. The range test stops ones like 4294967298, which cut down to
  // an int would be 2 and pass as an msaa value.
  const bool fits = value.is_number_integer() && !(value.is_number_unsigned() && value.get<std::uint64_t>() > 0x7fffffffu) &&
                    whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max();
  // valid runs only once the number fits, so it never judges a cut value. Fail unwinds, so the
  // return below is reached only with an accepted number.
  if (!fits || !valid(int(whole)))
    context.Fail(std::string("expects ") + expects);
  return int(whole);
}

float ReadFloat(const Json& value, ReadContext& context, float low, float high, const char* expects) {
  if (!value.is_number()) context.Fail(std::string("expects ") + expects);
  const double v = value.get<double>();
  // The lower limit is excluded and the upper one allowed: a renderScale of 0 is refused and 2 is
  // accepted. The negated test makes a NaN fail as well.
  if (!(v > low) || v > high) context.Fail(std::string("expects ") + expects);
  return float(v);
}

QualityLevelSettings ReadLevel(const ProjectSettings::QualityLevel& level, int index, ReadContext& context) {
  // Keys the level leaves out keep these values; a level whose values are not an object consists
  // of them entirely.
  QualityLevelSettings s = QualitySettings::DefaultsFor(level.name, index);
  if (!level.values.is_object()) return s;
  for (const auto& [key, value] : level.values.items()) {
    ReadContext::FieldScope scope(context, key);
    if (key == "shadowMapSize") {
      s.shadowMapSize = ReadInt(
          value, context, [](int v) { return v == 0 || (v >= 256 && v <= 8192 && (v & (v - 1)) == 0); },
          "0 (no shadows) or a power of two from 256 to 8192");
    } else if (key == "shadowDistance") {
      s.shadowDistance = ReadFloat(value, context, 0.0f, 10000.0f, "metres above 0");
    } else if (key == "msaa") {
      s.msaa = ReadInt(value, context, [](int v) { return v == 0 || v == 2 || v == 4 || v == 8; }, "0, 2, 4 or 8 samples");
    } else if (key == "drawDistance") {
      s.drawDistance = ReadFloat(value, context, 0.0f, 100000.0f, "metres above 0");
    } else if (key == "particleBudget") {
      s.particleBudget = ReadInt(value, context, [](int v) { return v >= 0; }, "a count of 0 or more");
    } else if (key == "lodBias") {
      s.lodBias = ReadFloat(value, context, 0.0f, 10.0f, "a factor above 0 and at most 10");
    } else if (key == "renderScale") {
      s.renderScale = ReadFloat(value, context, 0.0f, 2.0f, "a factor above 0 and at most 2");
    } else if (key == "postProcessing") {
      if (!value.is_boolean()) context.Fail("expects true or false");
      s.postProcessing = value.get<bool>();
    } else {
      // Others may read their own keys straight from the project settings; a typo still shows.
      Log::Warn("{}: quality level '{}' sets '{}', which the quality settings do not know", context.file(),
                level.name, key);
    }
  }
  return s;
}

}  // namespace

QualityLevelSettings QualitySettings::DefaultsFor(std::string_view name, int index) {
  const auto& table = BuiltIn();
  const auto named = std::find_if(table.begin(), table.end(), [&](const QualityLevelSettings& s) { return s.name == name; });
  // The name goes before the place: "Low" at place 3 still gets the Low row. An unknown name at
  // place 6 is clamped to 3 and gets Ultra's values. Names must match exactly, case included.
  QualityLevelSettings s = named != table.end() ? *named : table[std::size_t(std::clamp(index, 0, int(table.size()) - 1))];
  // The caller's name and place replace the row's own, so the index fits the list being built and
  // not the table.
  s.name = std::string(name);
  s.index = index;
  return s;
}

QualitySettings::QualitySettings() {
  // size() is read before the push, which numbers the levels 0 to 3.
  for (const QualityLevelSettings& s : BuiltIn()) levels_.push_back(DefaultsFor(s.name, int(levels_.size())));
  current_ = kBuiltInDefault;
}

LoadResult<QualitySettings> QualitySettings::FromProject(const ProjectSettings& project, const std::string& shownName) {
  return GuardLoadOf(shownName, [&] { return QualitySettings(project, shownName); });
}

QualitySettings::QualitySettings(const ProjectSettings& project, const std::string& shownName) {
  const auto& projectLevels = project.qualityLevels();
  if (projectLevels.empty()) {
    *this = QualitySettings();
    return;
  }
  ReadContext context(shownName);
  ReadContext::FieldScope list(context, "qualityLevels");
  for (std::size_t i = 0; i < projectLevels.size(); ++i) {
    ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
    levels_.push_back(ReadLevel(projectLevels[i], int(i), context));
  }
  // The list has at least one level here, so the upper limit cannot fall below 0. A default of 7
  // among three levels becomes 2.
  current_ = std::clamp(project.defaultQualityLevel(), 0, int(levels_.size()) - 1);
}


int QualitySettings::IndexOf(std::string_view name) const {
  // The first of several equal names wins; the later ones can be chosen only by index.
  for (const QualityLevelSettings& s : levels_)
    if (s.name == name) return s.index;
  return -1;
}

bool QualitySettings::SetLevel(int index) {
  if (index < 0 || index >= int(levels_.size())) {
    Log::Warn("there is no quality level {} (there are {})", index, levels_.size());
    return false;
  }
  if (index == current_) return true;
  // Set before anyone is told, so current() already gives the new level inside a listener.
  current_ = index;
  // A copy: a listener may add or remove listeners, or switch levels again.
  const auto listeners = listeners_;
  const QualityLevelSettings chosen = current();
  for (const auto& [id, listener] : listeners) {
    // The copy still holds listeners that an earlier one removed during this round, so each is
    // looked up in the live list before its call. Those added meanwhile are not in the copy and
    // first hear of the next switch.
    const bool stillListening =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& e) { return e.first == id; });
    if (stillListening) listener(chosen);
    // Say the level goes from 2 to 0 and a listener switches to 3: the inner call tells everyone
    // 3, and going on here would then hand the later listeners the outdated 0.
    if (current_ != index) break;  // a listener switched again, and that switch told everyone
  }
  return true;
}

bool QualitySettings::SetLevel(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Warn("there is no quality level named '{}'", name);
    return false;
  }
  return SetLevel(index);
}

int QualitySettings::AddListener(Listener listener) {
  // Ids count up from 1 and are not reused, so an old id cannot remove another listener. The
  // listener is not called now; it must read current() itself to start from the present level.
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void QualitySettings::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
