// How process-wide services are installed: scopes nest and restore, worlds made one after the other
// each see their own, and handles never cross from a finished world into the next.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Clock : Service<Clock> {
  explicit Clock(int i) : id(i) {}
  int id;
};

TEST(ServiceTest, ScopesNestAndEachEndRestoresTheOneBefore) {
  EXPECT_EQ(Clock::Get(), nullptr);
  Clock outer(1);
  Clock inner(2);
  {
    Service<Clock>::Scope a(outer);
    EXPECT_EQ(Clock::Get(), &outer);
    {
      Service<Clock>::Scope b(inner);
      EXPECT_EQ(Clock::Get(), &inner);
      {
        Service<Clock>::Scope none(nullptr);
        EXPECT_EQ(Clock::Get(), nullptr) << "a test can run code as where the service is missing";
      }
      EXPECT_EQ(Clock::Get(), &inner);
    }
    EXPECT_EQ(Clock::Get(), &outer);
  }
  EXPECT_EQ(Clock::Get(), nullptr);
}

TEST(ServiceTest, ARuntimeInstallsItsClockScenesAndRandomForItsLifetime) {
  EXPECT_EQ(Runtime::Get(), nullptr);
  {
    Runtime first;
    EXPECT_EQ(Runtime::Get(), &first);
    EXPECT_EQ(SceneManager::Get(), &first.scenes());
    EXPECT_EQ(Random::Get(), &first.random());
    first.RunFrames(3);
    {
      Runtime nested;
      EXPECT_EQ(Runtime::Get(), &nested);
      EXPECT_EQ(Time::frameCount(), 0u) << "the inner world's clock";
    }
    EXPECT_EQ(Runtime::Get(), &first);
    EXPECT_EQ(Time::frameCount(), 3u) << "the outer world's clock is back";
  }
  EXPECT_EQ(Runtime::Get(), nullptr);
  EXPECT_EQ(SceneManager::Get(), nullptr);
}

TEST(ServiceTest, AHandleFromAFinishedRuntimeReadsNullInTheNext) {
  Ref<GameObject> stale;
  {
    Runtime first;
    stale = GameObject::Create("FromTheFirstWorld");
    ASSERT_NE(stale.get(), nullptr);
  }
  Runtime second;
  // The next objects reuse the freed slots; the old handle must not find them.
  for (int i = 0; i < 8; ++i) GameObject::Create("FromTheSecondWorld");
  EXPECT_EQ(stale.get(), nullptr);
}

}  // namespace
}  // namespace engine
