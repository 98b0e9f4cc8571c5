// The health bar on the engine's clock: the current bar and its highlight jump to the new health,
// the trailing bar holds 0.2 s and then drains a thousandth per step until it is just below the
// health; a new blow starts again from where the trailing bar stood; the drain ends at an empty
// bar even when the health went below none.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "game/combat/hp_bar.h"

namespace {

constexpr double kFrame = 0.02;

class BarBench {
 public:
  explicit BarBench(float changeSpeed = 0.1f, float full = 100.0f) {
    runtime_.time().fixedDeltaTime = float(kFrame);
    engine::GameObject* go = engine::GameObject::Create("Health");
    bar_ = go->AddComponent<game::HpBar>();
    bar_->changeSpeed = changeSpeed;
    bar_->standartHp = full;
    bar_->hp1 = Image(*go);
    bar_->hpLight = Image(*go);
    bar_->hp2 = Image(*go);
  }
  game::HpBar& bar() { return *bar_; }
  float current() const { return bar_->hp1->fillAmount(); }
  float light() const { return bar_->hpLight->fillAmount(); }
  float trailing() const { return bar_->hp2->fillAmount(); }
  void Seconds(double s) { runtime_.RunFrames(int(s / kFrame + 0.5), kFrame); }
  std::size_t routines() { return runtime_.routines().liveCount(); }

 private:
  static engine::Image* Image(engine::GameObject& parent) {
    return engine::GameObject::Create("Fill", &parent.transform())->AddComponent<engine::Image>();
  }
  engine::Runtime runtime_;
  game::HpBar* bar_ = nullptr;
};

TEST(HpBar, TheCurrentBarJumpsAndTheTrailingBarDrainsAfterAPause) {
  BarBench bench(0.1f);
  bench.bar().DecreaseHp(80);
  EXPECT_FLOAT_EQ(bench.current(), 0.8f);
  EXPECT_FLOAT_EQ(bench.light(), 0.8f);
  EXPECT_FLOAT_EQ(bench.trailing(), 1.0f);
  bench.Seconds(0.18);
  EXPECT_FLOAT_EQ(bench.trailing(), 1.0f) << "still holding";
  // After the pause, a thousandth every 0.1 s: about ten steps in the next second (a wait ends in
  // the first frame at or after its time, so a few may fall to the next frame).
  bench.Seconds(1.02);
  const float steps = (1.0f - bench.trailing()) / game::HpBar::kDrainStep;
  EXPECT_GE(steps, 7.5f);
  EXPECT_LE(steps, 10.5f);
  EXPECT_FLOAT_EQ(bench.current(), 0.8f);
}

TEST(HpBar, ANewBlowJumpsAgainAndTheTrailingBarHoldsWhereItStood) {
  BarBench bench(0.02f);
  bench.bar().DecreaseHp(90);
  bench.Seconds(0.6);
  const float stood = bench.trailing();
  ASSERT_LT(stood, 1.0f);
  ASSERT_GT(stood, 0.9f);
  bench.bar().DecreaseHp(50);
  EXPECT_FLOAT_EQ(bench.current(), 0.5f);
  EXPECT_FLOAT_EQ(bench.light(), 0.5f);
  bench.Seconds(0.18);
  EXPECT_FLOAT_EQ(bench.trailing(), stood) << "a fresh pause, not a jump";
  bench.Seconds(0.5);
  EXPECT_LT(bench.trailing(), stood - 0.01f);
}

TEST(HpBar, TheDrainStopsJustBelowTheHealthOrAtAnEmptyBar) {
  struct Case {
    const char* what;
    int hp;
    float full;
    float endsAt;  // where the trailing bar comes to rest
    float current;
  };
  const std::vector<Case> cases = {
      {"within a step below the new health", 99, 100.0f, 0.989f, 0.99f},
      {"at an empty bar when the health went below none", -20, 100.0f, 0.0f, 0.0f},
      {"at an empty bar for a health of exactly none", 0, 100.0f, 0.0f, 0.0f},
      {"empty without a full health to divide by", 50, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarBench bench(0.0f, c.full);
    bench.bar().DecreaseHp(c.hp);
    EXPECT_FLOAT_EQ(bench.current(), c.current);
    // With no wait between steps the bar drains a step a frame: a thousand frames empty it.
    bench.Seconds(0.2 + 1100 * kFrame);
    EXPECT_NEAR(bench.trailing(), c.endsAt, 0.0011f);
    if (c.current > 0.0f) {
      EXPECT_LT(bench.trailing(), c.current);
    } else {
      EXPECT_EQ(bench.trailing(), 0.0f);
    }
    EXPECT_EQ(bench.routines(), 0u) << "the drain has ended";
  }
}

}  // namespace
