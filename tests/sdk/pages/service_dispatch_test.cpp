/*
 * Pins down when callbacks handed to a service's dispatch object run. Work goes through the
 * engine's dispatcher, so it runs on a drain or a frame and not inside the posting call, and it is
 * dropped once the owner cancels or is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/pages/service_dispatch.h"
#include "sdk/pages/service_harness.h"

namespace {

using Journal = std::vector<std::string>;

class ServiceDispatchTest : public test::ServiceTest {};

TEST_F(ServiceDispatchTest, CallbacksRunInALaterDispatchInOrder) {
  sdk::ServiceDispatch dispatch;
  Journal journal;
  dispatch.Post([&] { journal.push_back("first"); });
  dispatch.After(0.0, [&] { journal.push_back("due now"); });
  dispatch.Post([&] {
    journal.push_back("second");
    dispatch.Post([&] { journal.push_back("posted by a callback"); });
  });
  EXPECT_TRUE(journal.empty());
  runtime_.dispatcher().Drain();
  // The callback posted during the drain waits for the next one, so a callback that keeps posting
  // cannot hold up a frame.
  EXPECT_EQ(journal, (Journal{"first", "due now", "second"}));
  runtime_.dispatcher().Drain();
  EXPECT_EQ(journal.back(), "posted by a callback");
}

TEST_F(ServiceDispatchTest, TimedCallbacksFollowTheEngineClockAndIgnoreTheTimeScale) {
  sdk::ServiceDispatch dispatch;
  int frameSeen = -1;
  dispatch.After(0.25, [&] { frameSeen = int(runtime_.time().frameCount); });
  engine::Time::SetTimeScale(0.0f);  // a paused game still finishes a service's wait
  // At 60 frames a second, 0.25 s is 15 frames, so 14 are one too few.
  Frames(14);
  EXPECT_EQ(frameSeen, -1);
  Frames(1);
  EXPECT_EQ(frameSeen, 15);
  engine::Time::SetTimeScale(1.0f);

  int ticks = 0;
  dispatch.EveryFrame([&] { return ++ticks < 3; });
  Frames(10);
  EXPECT_EQ(ticks, 3);
}

TEST_F(ServiceDispatchTest, NothingRunsOnceItsOwnerIsGoneOrHasCancelled) {
  // Each kind adds its own amount, so a total of 10 means that the later Post alone ran.
  int runs = 0;
  auto dispatch = std::make_unique<sdk::ServiceDispatch>();
  dispatch->Post([&] { ++runs; });
  dispatch->After(0.5, [&] { ++runs; });
  dispatch->EveryFrame([&] { return ++runs > 0; });
  std::function<void()> button = dispatch->Guarded([&] { runs += 100; });
  dispatch->CancelAll();
  dispatch->Post([&] { runs += 10; });  // after the cancel: still delivered
  Frames(1);
  EXPECT_EQ(runs, 10);
  button();
  EXPECT_EQ(runs, 10);

  dispatch->Post([&] { ++runs; });
  std::function<void()> later = dispatch->Guarded([&] { runs += 100; });
  dispatch.reset();
  // Forty frames reach past the 0.5 s delay as well, so a timer that outlived the cancel would
  // show.
  Frames(40);
  later();
  EXPECT_EQ(runs, 10);
}

}  // namespace
