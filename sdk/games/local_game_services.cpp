/*
 * Holds the sign-in state of one local player and settles sign-in requests from that state, the
 * account file, the headless settings or a prompt. Authenticate tries these in turn; when the
 * prompt is needed, the caller waits in waiting_ until EndPrompt answers the whole list. Answers
 * go out through dispatch_. Each sign-in and sign-out is also written to disk, which is what a
 * later silent request reads.
 */
#include "sdk/games/local_game_services.h"

#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "sdk/games/atomic_file.h"
#include "sdk/games/sign_in_page.h"
#include "sdk/pages/page_builder.h"

namespace sdk {

LocalGameServices::LocalGameServices(GamesSettings settings, const std::filesystem::path& dataDirectory)
    : settings_(std::move(settings)), cloud_(dataDirectory / "cloud"), savedGames_(*this, cloud_) {}

LocalGameServices::~LocalGameServices() {
  // The callers in waiting_ get no answer here; only the page is closed.
  if (ServicePage* page = prompt_.get()) page->Close();
}

void LocalGameServices::Initialize(const GamesClientConfiguration& configuration) {
  configuration_ = configuration;
  if (debugLog_)
    engine::Log::Info("games: initialised (saved games {}, e-mail {})", configuration.savedGamesEnabled() ? "on" : "off",
                      configuration.emailRequested() ? "requested" : "not requested");
}

std::string LocalGameServices::userDisplayName() const { return signedIn_ ? settings_.displayName : std::string(); }

std::string LocalGameServices::userEmail() const {
  return signedIn_ && configuration_.emailRequested() ? settings_.email : std::string();
}

bool LocalGameServices::remembered() const {
  std::vector<std::uint8_t> bytes;
  std::string error;
  const auto result = AtomicFile::Read(cloud_ / kAccountFile, bytes, error, 64 * 1024);
  if (result == AtomicFile::ReadResult::Missing) return false;
  // Parsing is told not to throw, so broken text gives a value that is not an object. A failed
  // read gives a null value, and both end in the one warning below.
  const engine::Json json =
      result == AtomicFile::ReadResult::Read
          ? engine::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), nullptr, false)
          : engine::Json();
  if (!json.is_object() || !json.contains("signedIn") || !json["signedIn"].is_boolean()) {
    // An unreadable memory only costs a silent sign-in; the player can still sign in by hand.
    engine::Log::Warn("games: {} does not read, so no sign-in is remembered{}{}", (cloud_ / kAccountFile).string(),
                      error.empty() ? "" : ": ", error);
    return false;
  }
  return json["signedIn"].get<bool>();
}

void LocalGameServices::Remember(bool signedIn) const {
  std::string error;
  SavedGameStore store(cloud_);
  const std::string text = engine::Json{{"signedIn", signedIn}}.dump();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // A failure costs only the next start: signedIn_ keeps its value for this run.
  if (!store.Ensure(error) || !AtomicFile::Write(cloud_ / kAccountFile, {bytes, text.size()}, error))
    engine::Log::Warn("games: the sign-in cannot be remembered for the next start: {}", error);
}

void LocalGameServices::SignInNow() {
  signedIn_ = true;
  Remember(true);
  if (debugLog_) engine::Log::Info("games: the player signed in");
}

void LocalGameServices::Authenticate(bool silent, std::function<void(bool signedIn)> callback) {
  auto answer = [this, callback](bool signedIn) {
    if (debugLog_) engine::Log::Info("games: Authenticate -> {}", signedIn ? "signed in" : "not signed in");
    if (callback) dispatch_.Post([callback, signedIn] { callback(signedIn); });
  };
  // Checked before signedIn_, so while offline even a signed-in player's request is answered with
  // false, though signedIn_ itself stays true.
  if (settings_.offline) return answer(false);
  if (signedIn_) return answer(true);
  if (silent) {
    if (remembered()) SignInNow();
    return answer(signedIn_);
  }
  if (PageBuilder::headless()) {
    if (settings_.headlessSignInAccepted) SignInNow();
    return answer(signedIn_);
  }
  // A second prompted sign-in while the prompt is up waits for the same answer.
  waiting_.push_back(answer);
  if (prompt_) return;
  prompt_ = SignInPage::Open(settings_.displayName, dispatch_.Guarded([this] {
                               // Signing in comes first so that signedIn_ is already true when the
                               // waiting callers are told.
                               SignInNow();
                               EndPrompt(true);
                             }),
                             dispatch_.Guarded([this] { EndPrompt(false); }));
}

void LocalGameServices::EndPrompt(bool signedIn) {
  if (ServicePage* page = prompt_.get()) page->Close();
  prompt_ = nullptr;
  // Taken out and emptied before the answers go, so a later prompt starts with an empty list and
  // nobody is answered twice.
  const auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& answer : waiting) answer(signedIn);
}

void LocalGameServices::SignOut() {
  const bool was = signedIn_;
  signedIn_ = false;
  // Written as false, not deleted, so a silent request after this, in this run or the next, finds
  // no remembered sign-in.
  Remember(false);
  if (prompt_) EndPrompt(false);
  savedGames_.CancelSelection();
  if (debugLog_ && was) engine::Log::Info("games: the player signed out");
}

}  // namespace sdk
