#include "game/state/static_script.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "game/state/save_keys.h"
#include "game/ui/animation_ui_group.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(StaticScript, engine::Behaviour) {}

namespace {

// The balance is a 32-bit key: a sum that leaves its range stops at the end instead of wrapping
// a rich player into debt (or the other way round).
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Moves the balance by `change` and returns what it actually moved by.
std::int64_t ChangeBalance(std::int64_t change) {
  const std::int64_t before = engine::PlayerPrefs::GetInt(SaveKeys::kMoney);
  const std::int32_t after = Saturate(before + change);
  engine::PlayerPrefs::SetInt(SaveKeys::kMoney, after);
  return after - before;
}

void LogCurrency(std::string_view event, std::int64_t value) {
  sdk::Analytics* analytics = sdk::Analytics::Get();
  if (analytics == nullptr) return;
  analytics->LogEvent(event, {{sdk::Analytics::kParameterVirtualCurrencyName, "Money"},
                              {sdk::Analytics::kParameterValue, value}});
}

}  // namespace

StaticScript::State StaticScript::state_;

namespace {
// Kept outside State on purpose: a reset clears what the hooks name, never the hooks themselves.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void StaticScript::Reset() {
  state_ = State{};
  for (void (*clear)() : ResetHooks()) clear();
}

void StaticScript::AddResetHook(void (*clear)()) {
  std::vector<void (*)()>& hooks = ResetHooks();
  if (clear != nullptr && std::find(hooks.begin(), hooks.end(), clear) == hooks.end()) hooks.push_back(clear);
}

// The reports log what the balance really gained or lost, which is the doubled gain or the price
// except when the balance hit the end of its range: then the reports still add up to the balance.
void StaticScript::AddMoney(int money) {
  LogCurrency(sdk::Analytics::kEventEarnVirtualCurrency, ChangeBalance(Credited(money)));
}

void StaticScript::SpendMoney(int money) {
  LogCurrency(sdk::Analytics::kEventSpendVirtualCurrency, -ChangeBalance(-static_cast<std::int64_t>(money)));
}

bool StaticScript::CheckMoney(int money) { return engine::PlayerPrefs::GetInt(SaveKeys::kMoney) >= money; }

// Groups of an unloaded garage read as null and are passed over. The walk ends at the match: the
// switch shows panels, and whatever wakes up then may replace the registry under the loop.
void StaticScript::AnimationUISystem(std::string groupName) {
  for (const engine::Ref<AnimationUiGroup>& entry : animationUiGroup) {
    AnimationUiGroup* group = entry.get();
    if (group == nullptr || group->groupName != groupName) continue;
    group->Activate();
    return;
  }
}

}  // namespace game
