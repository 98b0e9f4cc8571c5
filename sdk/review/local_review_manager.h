// LocalReviewManager: the review service that works offline on this machine. Tickets are handed out
// after the settings' delay on the engine clock; launching the flow shows the in-game rating dialog
// (RatingPage), or, in headless runs, completes by itself. The program makes one at start and
// installs it (ReviewManager::Get()).
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "sdk/pages/service_dispatch.h"
#include "sdk/review/rating_page.h"
#include "sdk/review/review_manager.h"
#include "sdk/review/review_settings.h"

namespace sdk {

class LocalReviewManager final : public ReviewManager {
 public:
  explicit LocalReviewManager(ReviewSettings settings = {});
  ~LocalReviewManager() override;

  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) override;
  void LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) override;

  ReviewSettings& settings() { return settings_; }
  /// The rating dialog on show, or null.
  RatingPage* ratingPage() const { return dialog_.get(); }
  /// Stars of the player's last rating in this process; 0 when none was given.
  int lastRating() const { return lastRating_; }

 private:
  void EndDialog(int stars);

  ReviewSettings settings_;
  std::uint64_t lastTicket_ = 0;
  std::set<std::uint64_t> outstanding_;
  std::unique_ptr<RatingPage> dialog_;
  std::function<void(ReviewErrorCode)> dialogCallback_;
  int lastRating_ = 0;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
