// GamesClientConfiguration: what the game asks of the game-services client when it initialises it:
// saved games, and whether the player's e-mail address may be read. Built with its Builder.
#pragma once

namespace sdk {

class GamesClientConfiguration {
 public:
  class Builder {
   public:
    Builder& EnableSavedGames() {
      savedGames_ = true;
      return *this;
    }
    Builder& RequestEmail() {
      email_ = true;
      return *this;
    }
    GamesClientConfiguration Build() const { return GamesClientConfiguration(savedGames_, email_); }

   private:
    bool savedGames_ = false;
    bool email_ = false;
  };

  /// The default configuration: sign-in only.
  GamesClientConfiguration() = default;
  bool savedGamesEnabled() const { return savedGames_; }
  bool emailRequested() const { return email_; }

 private:
  GamesClientConfiguration(bool savedGames, bool email) : savedGames_(savedGames), email_(email) {}
  bool savedGames_ = false;
  bool email_ = false;
};

}  // namespace sdk
