// The music rotation: a track drawn at random from all but the list's last, played from its start
// and waited out before the next draw.
#include "game/settings/music.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "../state/state_test.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace game {
namespace {

constexpr double kTrackSeconds = 0.5;

class MusicTest : public StateTest {
 protected:
  // No sound card: the sources' play heads run on the game clock.
  MusicTest() { runtime_.AddSubsystem(&device_); }
  ~MusicTest() override { runtime_.RemoveSubsystem(&device_); }

  /// `count` tracks of half a second each, silent, on one inactive music player.
  Music* Player(int count) {
    holder_ = engine::GameObject::Create("Music");
    holder_->SetActive(false);
    Music* music = holder_->AddComponent<Music>();
    for (int i = 0; i < count; ++i) {
      auto* source = engine::GameObject::Create("Track" + std::to_string(i), &holder_->transform())->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      source->clip = engine::AssetRef<engine::AudioClip>("sounds/track", clip_);
      music->music.emplace_back(source);
    }
    return music;
  }
  /// The tracks that began playing in each frame, for `seconds` of game time.
  std::set<int> Played(Music& music, double seconds) {
    std::set<int> played;
    for (double t = 0.0; t < seconds; t += kStep) {
      for (std::size_t i = 0; i < music.music.size(); ++i)
        if (music.music[i]->isPlaying()) played.insert(int(i));
      runtime_.Frame(kStep);
    }
    return played;
  }

  std::shared_ptr<engine::AudioClip> clip_ = std::make_shared<engine::AudioClip>(
      "track", 1000, 1, std::vector<std::int16_t>(std::size_t(1000 * kTrackSeconds)));
  engine::AudioDevice device_{engine::AudioOutput::None};
  engine::Service<engine::AudioDevice>::Scope deviceScope_{device_};
  engine::Random random_{7};
  engine::Service<engine::Random>::Scope randomScope_{random_};
  engine::GameObject* holder_ = nullptr;
};

TEST_F(MusicTest, OnlyTracksBeforeTheLastArePlayed) {
  struct Case {
    int tracks;
    std::set<int> played;
  };
  const Case cases[] = {{1, {0}}, {2, {0}}, {3, {0, 1}}, {4, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tracks);
    Music* music = Player(c.tracks);
    holder_->SetActive(true);
    // Forty tracks' worth: every track that can be drawn is.
    EXPECT_EQ(Played(*music, 40 * kTrackSeconds), c.played);
    engine::GameObject::Destroy(holder_);
    runtime_.Frame(kStep);
  }
}

TEST_F(MusicTest, EachTrackIsWaitedOutBeforeTheNextDraw) {
  Music* music = Player(3);
  holder_->SetActive(true);
  runtime_.Frame(kStep);
  const int first = music->current();
  ASSERT_GE(first, 0);
  EXPECT_TRUE(music->music[std::size_t(first)]->isPlaying());
  runtime_.Frame(kStep);
  int draws = 0, silent = 0;
  for (double t = kStep; t < 10 * kTrackSeconds; t += kStep) {
    runtime_.Frame(kStep);
    // A draw starts its track from the start, so drawing the same track again counts too.
    const engine::AudioSource& track = *music->music[std::size_t(music->current())];
    if (!track.isPlaying()) ++silent;
    else if (track.time() < kStep * 1.5) ++draws;
  }
  // Ten tracks' worth of time holds nine more draws, give or take a frame's rounding, and the
  // music pauses for no more than the frame between a track's end and the next draw.
  EXPECT_GE(draws, 8);
  EXPECT_LE(draws, 10);
  EXPECT_LE(silent, draws + 1);
}

TEST_F(MusicTest, AControlDrawsANewTrackWithoutStoppingTheOneThatPlays) {
  Music* music = Player(3);
  holder_->SetActive(true);
  runtime_.Frame(kStep);
  const int first = music->current();
  music->StartNextMusic();
  const int second = music->current();
  EXPECT_TRUE(music->music[std::size_t(first)]->isPlaying());
  EXPECT_TRUE(music->music[std::size_t(second)]->isPlaying());
  EXPECT_LT(second, 2);
}

TEST_F(MusicTest, NoTracksPlayNothing) {
  Music* music = Player(0);
  holder_->SetActive(true);
  runtime_.RunFrames(5);
  EXPECT_EQ(music->current(), -1);
}

}  // namespace
}  // namespace game
