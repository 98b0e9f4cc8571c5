// The money account: gains are doubled, purchases debited as they are, the balance never wraps
// around the ends of its 32-bit key, and every gain or purchase is reported with what the balance
// really moved by. And the shared fields: one call puts every one of them back.
#include "game/state/static_script.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "state_test.h"

namespace game {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

enum class Operation { kAdd, kSpend };

struct MoneyCase {
  const char* what;
  std::optional<int> balance;  // none: no "Money" key yet
  Operation operation;
  int amount;
  int balanceAfter;
  std::int64_t reported;
};

const MoneyCase kMoneyCases[] = {
    {"a first gain is doubled", std::nullopt, Operation::kAdd, 100, 200, 200},
    {"a gain of nothing is still reported", 50, Operation::kAdd, 0, 50, 0},
    {"a purchase is not doubled", 120, Operation::kSpend, 50, 70, 50},
    {"a purchase past the balance leaves debt", 30, Operation::kSpend, 50, -20, 50},
    {"a gain stops at the top", kMax - 10, Operation::kAdd, 100, kMax, 10},
    {"the largest gain from nothing", 0, Operation::kAdd, kMax, kMax, kMax},
    {"the most negative gain stops at the bottom", 0, Operation::kAdd, kMin, kMin, kMin},
    {"spending the most negative amount stops at the top", 0, Operation::kSpend, kMin, kMax, -std::int64_t{kMax}},
    {"a purchase stops at the bottom", kMin + 5, Operation::kSpend, 100, kMin, 5},
};

using MoneyTest = StateTest;

TEST_F(MoneyTest, GainsAndPurchasesMoveTheBalanceAndReportWhatMoved) {
  for (const MoneyCase& c : kMoneyCases) {
    SCOPED_TRACE(c.what);
    store_.DeleteAll();
    analytics_.Clear();
    if (c.balance) store_.SetInt("Money", *c.balance);
    if (c.operation == Operation::kAdd) StaticScript::AddMoney(c.amount);
    else StaticScript::SpendMoney(c.amount);

    EXPECT_EQ(store_.GetInt("Money"), c.balanceAfter);
    const std::string event(c.operation == Operation::kAdd ? sdk::Analytics::kEventEarnVirtualCurrency
                                                           : sdk::Analytics::kEventSpendVirtualCurrency);
    const std::vector<sdk::RecordingAnalytics::Event> expected = {
        {event, {{"virtual_currency_name", "Money"}, {"value", c.reported}}}};
    EXPECT_EQ(analytics_.events(), expected);
  }
}

struct CheckCase {
  std::optional<int> balance;
  int amount;
  bool covered;
};

const CheckCase kCheckCases[] = {
    {500, 500, true}, {499, 500, false}, {std::nullopt, 0, true}, {std::nullopt, 1, false}, {kMin, kMin, true},
};

TEST_F(MoneyTest, CheckMoneyTellsWhetherTheBalanceCoversAnAmountAndTouchesNothing) {
  for (const CheckCase& c : kCheckCases) {
    store_.DeleteAll();
    if (c.balance) store_.SetInt("Money", *c.balance);
    EXPECT_EQ(StaticScript::CheckMoney(c.amount), c.covered) << "balance " << c.balance.value_or(0) << ", amount " << c.amount;
    // A missing "Money" key marks the very first start: asking must not create it.
    EXPECT_EQ(store_.HasKey("Money"), c.balance.has_value());
  }
  EXPECT_TRUE(analytics_.events().empty());
}

TEST_F(MoneyTest, WithoutAnalyticsTheMoneyStillMoves) {
  engine::Service<sdk::Analytics>::Scope none(nullptr);
  StaticScript::AddMoney(100);
  StaticScript::SpendMoney(30);
  EXPECT_EQ(store_.GetInt("Money"), 170);
}

TEST(Credited, EveryGainPaysTwiceOverWithoutOverflow) {
  const struct {
    int money;
    std::int64_t credited;
  } cases[] = {{67, 134}, {0, 0}, {-5, -10}, {kMax, 2 * std::int64_t{kMax}}, {kMin, 2 * std::int64_t{kMin}}};
  for (const auto& c : cases) EXPECT_EQ(StaticScript::Credited(c.money), c.credited) << c.money;
}

// How many fields an aggregate has: the most initialisers it accepts. It keeps the test below in
// step with StaticScript::State, so a field added there cannot go untested here.
struct AnyField {
  template <class T>
  operator T() const;
};

template <class T, class... Fields>
constexpr std::size_t FieldCount() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) return FieldCount<T, Fields..., AnyField>();
  else return sizeof...(Fields);
}

static_assert(FieldCount<StaticScript::State>() == 17,
              "a shared field was added or removed: set it away from its initial value in the test below");

using SharedStateTest = StateTest;

TEST_F(SharedStateTest, ResetPutsEverySharedFieldBackToItsInitialValue) {
  engine::GameObject* car = engine::GameObject::Create("Car1");
  const engine::Ref<engine::GameObject> kept = car;
  StaticScript::curCar = car;
  StaticScript::curCarForLevel = car;
  StaticScript::killedZombies = 7;
  StaticScript::combatTally.shotsFired = 4;
  StaticScript::combatTally.CountKill(CombatTally::Cause::Explosion);
  StaticScript::curLevelName = "Level-3E";
  StaticScript::extraLevelCarName = "Car2";
  StaticScript::extraLevel = true;
  StaticScript::lastClaimedMoney = 67;
  StaticScript::ADSCounter = 3;
  StaticScript::fetch = true;
  StaticScript::firstStart = true;
  StaticScript::firstStartADS = true;
  StaticScript::playGames = true;
  StaticScript::animationUiGroup.emplace_back();
  StaticScript::lastGameADSActivete = true;
  // The tutorial and advertising controllers are not in the game yet, so no handle to one can
  // be made here; their fields are checked to read empty after the reset all the same.

  StaticScript::Reset();

  EXPECT_FALSE(StaticScript::curCar);
  EXPECT_FALSE(StaticScript::curCarForLevel);
  EXPECT_EQ(StaticScript::killedZombies, 0);
  EXPECT_EQ(StaticScript::combatTally.shotsFired, 0);
  EXPECT_EQ(StaticScript::combatTally.kills(CombatTally::Cause::Explosion), 0);
  EXPECT_EQ(StaticScript::curLevelName, "");
  EXPECT_EQ(StaticScript::extraLevelCarName, "");
  EXPECT_FALSE(StaticScript::extraLevel);
  EXPECT_TRUE(StaticScript::tutorial.id() == engine::ObjectId{});
  EXPECT_EQ(StaticScript::lastClaimedMoney, 0);
  EXPECT_EQ(StaticScript::ADSCounter, 0);
  EXPECT_FALSE(StaticScript::fetch);
  EXPECT_FALSE(StaticScript::firstStart);
  EXPECT_FALSE(StaticScript::firstStartADS);
  EXPECT_FALSE(StaticScript::playGames);
  EXPECT_TRUE(StaticScript::animationUiGroup.empty());
  EXPECT_FALSE(StaticScript::lastGameADSActivete);
  EXPECT_TRUE(StaticScript::ADS.id() == engine::ObjectId{});
  EXPECT_TRUE(kept) << "forgetting the car does not destroy it";
}

// Class-wide fields of the libraries above (the scene's camera shake) are cleared by the same reset.
std::vector<int> clearedInOrder;
void ClearFirst() { clearedInOrder.push_back(1); }
void ClearSecond() { clearedInOrder.push_back(2); }

TEST_F(SharedStateTest, ResetRunsEachAddedHookOnceAtEveryResetInTheOrderTheyCame) {
  StaticScript::AddResetHook(&ClearFirst);
  StaticScript::AddResetHook(&ClearSecond);
  StaticScript::AddResetHook(&ClearFirst);  // a second behaviour of the same kind adds it again
  StaticScript::AddResetHook(nullptr);
  clearedInOrder.clear();
  StaticScript::Reset();
  EXPECT_EQ(clearedInOrder, (std::vector<int>{1, 2}));
  StaticScript::Reset();
  EXPECT_EQ(clearedInOrder, (std::vector<int>{1, 2, 1, 2})) << "the hooks outlive the reset";
}

}  // namespace
}  // namespace game
