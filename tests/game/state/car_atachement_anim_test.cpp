// The fly-in of fitted attachments: the parts burst out together, hang for 0.3 s, slide home one
// after another over ten physics steps each, and each attachment plays it once per saved game.
#include "game/state/car_atachement_anim.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "state_test.h"
#include "test_car.h"

namespace game {
namespace {

class FlyInTest : public StateTest {
 protected:
  std::vector<glm::vec3> PartPositions(const engine::GameObject& attachment) const {
    std::vector<glm::vec3> at;
    for (const engine::Transform* part : attachment.transform().children()) at.push_back(part->position());
    return at;
  }
  void Step() {
    const auto before = runtime_.time().fixedStepCount;
    runtime_.RunFrames(1, kStep);
    ASSERT_EQ(runtime_.time().fixedStepCount, before + 1) << "one frame is one physics step here";
  }

  test::TestCar car_ = test::MakeCar("Car1");
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-5f) << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z
                                                    << ") expected (" << expected.x << ", " << expected.y << ", "
                                                    << expected.z << ")";
}

TEST_F(FlyInTest, PartsBurstOutTogetherThenSlideHomeOneAfterAnother) {
  engine::GameObject& plate = *car_.plates[0];
  plate.SetActive(true);
  const std::vector<glm::vec3> home = PartPositions(plate);
  const glm::vec3 front = home[0] + glm::vec3(1, 0, 0);  // local (2, 0, 0): out along +X
  const glm::vec3 side = home[1] + glm::vec3(0, 0, -1);  // local (0, 0, -3): out along -Z

  car_.stats->ActivateAtachmentsAnim();
  std::vector<glm::vec3> now = PartPositions(plate);
  ExpectNear(now[0], front, "front part burst out");
  ExpectNear(now[1], side, "side part burst out");
  ExpectNear(now[2], home[2], "the bracket at the origin has no way out and stays");

  // Hanging outside until 0.3 s have passed.
  int steps = 0;
  while (glm::distance(PartPositions(plate)[0], front) < 1e-6f) {
    Step();
    ASSERT_LT(++steps, 100) << "the parts never came back";
  }
  EXPECT_GE(runtime_.time().time + 1e-9, 0.3);
  EXPECT_LE(runtime_.time().time, 0.3 + 2 * kStep);

  // The front part moved its first tenth; nine more steps bring it home while the side part waits.
  ExpectNear(PartPositions(plate)[0], front - glm::vec3(0.1f, 0, 0), "first step of the front part");
  for (int i = 0; i < 9; ++i) Step();
  now = PartPositions(plate);
  ExpectNear(now[0], home[0], "front part home");
  ExpectNear(now[1], side, "side part still out");
  for (int i = 0; i < 10; ++i) Step();
  now = PartPositions(plate);
  ExpectNear(now[1], home[1], "side part home");
  // The bracket takes its ten steps without moving or going to NaN, and then nothing moves.
  for (int i = 0; i < 30; ++i) Step();
  const std::vector<glm::vec3> settled = PartPositions(plate);
  for (std::size_t i = 0; i < home.size(); ++i) {
    EXPECT_FALSE(std::isnan(settled[i].x)) << i;
    ExpectNear(settled[i], home[i], "every part stays home");
  }
}

TEST_F(FlyInTest, EachShownAttachmentPlaysOncePerSavedGame) {
  car_.plates[0]->SetActive(true);
  car_.weapons[0]->SetActive(true);
  car_.turbo->SetActive(true);
  const std::vector<glm::vec3> home = PartPositions(*car_.plates[0]);
  auto burst = [&] { return glm::distance(PartPositions(*car_.plates[0])[0], home[0]) > 0.5f; };

  car_.stats->ActivateAtachmentsAnim();
  EXPECT_TRUE(burst());
  EXPECT_EQ(store_.GetInt("Car1Armor1"), 1);
  EXPECT_TRUE(store_.HasKey("Car1Weapon1"));
  EXPECT_TRUE(store_.HasKey("Car1Turbo"));
  EXPECT_FALSE(store_.HasKey("Car1Armor2")) << "a hidden plate does not play";
  EXPECT_FALSE(store_.HasKey("Car1Weapon2"));
  runtime_.RunFrames(60, kStep);
  ASSERT_FALSE(burst());

  // Closing the upgrade panel again: nothing plays.
  car_.stats->ActivateAtachmentsAnim();
  EXPECT_FALSE(burst());
  runtime_.RunFrames(60, kStep);
  EXPECT_FALSE(burst());

  // A new plate fitted later plays its own, once.
  car_.plates[1]->SetActive(true);
  car_.stats->ActivateAtachmentsAnim();
  EXPECT_TRUE(store_.HasKey("Car1Armor2"));
  EXPECT_FALSE(burst());
  runtime_.RunFrames(60, kStep);

  // Deleting the saved game plays every one again.
  store_.DeleteAll();
  car_.stats->ActivateAtachmentsAnim();
  EXPECT_TRUE(burst());
  EXPECT_TRUE(store_.HasKey("Car1Armor1"));
}

}  // namespace
}  // namespace game
