// What every test of the game's state starts from: an engine world, an empty preference store of
// its own installed, a recording analytics service, and the shared state of a garage (no level
// being played). Everything is put back afterwards, so no test sees another's store or events.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"
#include "game/state/static_script.h"
#include "sdk/analytics/recording_analytics.h"

namespace game {

class StateTest : public ::testing::Test {
 protected:
  StateTest() {
    store_.Load();
    prefsScope_.emplace(store_);
    analyticsScope_.emplace(analytics_);
    StaticScript::Reset();
  }
  ~StateTest() override {
    StaticScript::Reset();
    analyticsScope_.reset();
    prefsScope_.reset();
  }

  static constexpr double kStep = 0.02;  // one frame, one physics step

  engine::TempDataDir dir_;
  engine::PreferenceStore store_{dir_.path()};
  sdk::RecordingAnalytics analytics_;
  std::optional<engine::Service<engine::PreferenceStore>::Scope> prefsScope_;
  std::optional<engine::Service<sdk::Analytics>::Scope> analyticsScope_;
  engine::Runtime runtime_{static_cast<float>(kStep)};
};

}  // namespace game
