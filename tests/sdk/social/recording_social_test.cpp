/*
 * Checks that an activation sent before initialisation is counted apart from later ones, and that
 * Init finishes only when the dispatcher is drained: one early call gives droppedActivations 1,
 * two late ones give activations 2.
 */
#include "sdk/social/recording_social.h"

#include <gtest/gtest.h>

#include "engine/core/main_thread_dispatcher.h"

namespace sdk {
namespace {

TEST(RecordingSocialTest, CountsInitialisationsAndActivationsApartFromEarlyOnes) {
  engine::MainThreadDispatcher dispatcher;
  RecordingSocial social(dispatcher);
  social.ActivateApp();
  int completions = 0;
  social.Init([&] { ++completions; });
  EXPECT_FALSE(social.IsInitialized());
  dispatcher.Drain();
  EXPECT_TRUE(social.IsInitialized());
  social.ActivateApp();
  social.ActivateApp();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(social.initCalls(), 1);
  EXPECT_EQ(social.activations(), 2);
  EXPECT_EQ(social.droppedActivations(), 1);
}

}  // namespace
}  // namespace sdk
