// The local game services over a data dir of their own, removed afterwards, with helpers that make
// one request, check that its completion does not arrive inside the call, and run the frame that
// delivers it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sdk/games/local_game_services.h"
#include "sdk/pages/service_harness.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;

// Open, Commit and Read hand their result to Deliver, so each of them spends one frame and a test
// reads as a row of plain calls.
class GamesTest : public ServiceTest {
 protected:
  GamesTest() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vornhaul-cloud-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so the pattern must be a writable string
    // and is the directory's path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a directory like " << pattern;
    dataDir_ = pattern;
    services_ = MakeServices();
  }
  ~GamesTest() override {
    // The services go first, so that none are left over the directory while it is removed. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    services_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  /// A client as the next process would make it, over the same data dir.
  std::unique_ptr<sdk::LocalGameServices> MakeServices(sdk::GamesSettings settings = {}) {
    // In "services_ = MakeServices()" the new client is built before the old one is destroyed, so
    // for a moment both exist over the same directory.
    auto services = std::make_unique<sdk::LocalGameServices>(std::move(settings), dataDir_);
    services->Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().Build());
    return services;
  }
  std::filesystem::path Cloud() const { return dataDir_ / "cloud"; }

  /// Signs in as a player answering the prompt would (headless, accepted).
  void SignIn() {
    // Headless mode is set by a static call and not per client, so it is switched back before the
    // assertion, which leaves the function when it fails.
    sdk::PageBuilder::SetHeadless(true);
    std::optional<bool> result;
    services_->Authenticate(false, [&](bool ok) { result = ok; });
    Frames(1);
    sdk::PageBuilder::SetHeadless(false);
    ASSERT_EQ(result, std::optional<bool>(true));
  }

  struct Opened {
    sdk::SavedGameStatus status;
    sdk::SavedGameMetadata game;
  };
  Opened Open(const std::string& name,
              sdk::ConflictResolutionStrategy strategy = sdk::ConflictResolutionStrategy::UseLongestPlaytime) {
    // The completion writes into this local, so it has to run before the helper returns; Deliver
    // runs the frame in which it is due.
    std::optional<Opened> out;
    games().OpenWithAutomaticConflictResolution(name, sdk::DataSource::ReadCacheOrNetwork, strategy,
                                                [&](sdk::SavedGameStatus s, const sdk::SavedGameMetadata& g) {
                                                  EXPECT_TRUE(OnMainThread());
                                                  out = Opened{s, g};
                                                });
    return Deliver(out);
  }
  Opened Commit(const sdk::SavedGameMetadata& game, const sdk::SavedGameUpdate& update, Bytes data) {
    std::optional<Opened> out;
    games().CommitUpdate(game, update, std::move(data),
                         [&](sdk::SavedGameStatus s, const sdk::SavedGameMetadata& g) { out = Opened{s, g}; });
    return Deliver(out);
  }
  struct Data {
    sdk::SavedGameStatus status;
    Bytes bytes;
  };
  Data Read(const sdk::SavedGameMetadata& game) {
    std::optional<Data> out;
    games().ReadBinaryData(game, [&](sdk::SavedGameStatus s, const Bytes& b) { out = Data{s, b}; });
    return Deliver(out);
  }

  // The cover stays unset here; a test that wants one fills in coverImagePng itself.
  static sdk::SavedGameUpdate Update(long long playedSeconds, std::string description) {
    sdk::SavedGameUpdate u;
    u.playedTime = std::chrono::seconds(playedSeconds);
    u.description = std::move(description);
    return u;
  }
  static Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
  // A file that is missing gives empty bytes and no failure, so only a comparison with expected
  // content notices it.
  static Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<std::string> CloudFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a missing folder gives an empty list instead of an exception.
    // The names are sorted afterwards because directory order is unspecified.
    for (const auto& e : std::filesystem::directory_iterator(Cloud(), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  sdk::SavedGameClient& games() { return services_->savedGames(); }

  std::filesystem::path dataDir_;
  std::unique_ptr<sdk::LocalGameServices> services_;

 private:
  template <class T>
  T Deliver(std::optional<T>& out) {
    // The order of the checks matters: only a look before the frame can tell a completion that
    // came too early from one that came on time.
    EXPECT_FALSE(out.has_value()) << "the completion arrived inside the call";
    Frames(1);
    EXPECT_TRUE(out.has_value()) << "no completion in the next frame";
    // If nothing arrived, the check above has already failed the test, and the default value lets
    // it run on instead of throwing on an empty optional.
    return out.value_or(T{});
  }
};

}  // namespace test
