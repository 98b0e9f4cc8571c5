/*
 * Hands out numbered tickets, takes each back on launch, and either completes the launch after the
 * delay or keeps its callback until the rating dialog ends. Completions go through the dispatch
 * member, so callers are not called back from inside their own request.
 */
#include "sdk/review/local_review_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/pages/page_builder.h"

namespace sdk {

LocalReviewManager::LocalReviewManager(ReviewSettings settings) : settings_(settings) {}

LocalReviewManager::~LocalReviewManager() = default;

void LocalReviewManager::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) {
  ReviewErrorCode code = ReviewErrorCode::NoError;
  ReviewInfo ticket;
  if (!settings_.available) {
    code = ReviewErrorCode::StoreNotFound;
  } else {
    // Incrementing first makes the first id 1, which leaves 0 to mean the empty ticket.
    ticket = ReviewInfo(++lastTicket_);
    outstanding_.insert(ticket.id());
  }
  if (!callback) return;
  dispatch_.After(settings_.delaySeconds, [callback = std::move(callback), code, ticket] { callback(code, ticket); });
}

// A launch while a dialog is already up still uses its ticket, then completes with NoError and
// leaves the first dialog and its callback alone.
void LocalReviewManager::LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) {
  auto complete = [this](std::function<void(ReviewErrorCode)> done, ReviewErrorCode code) {
    if (done) dispatch_.After(settings_.delaySeconds, [done = std::move(done), code] { done(code); });
  };
  // A ticket opens one flow: used, it is gone.
  if (outstanding_.erase(ticket.id()) == 0) return complete(std::move(callback), ReviewErrorCode::InvalidRequest);
  // The store shows its screen at most once at a time and never says whether it did.
  if (PageBuilder::headless() || dialog_) return complete(std::move(callback), ReviewErrorCode::NoError);
  dialogCallback_ = std::move(callback);
  dialog_ = std::make_unique<RatingPage>([this](int stars) { EndDialog(stars); }, [this] { EndDialog(0); });
}

// Both dialog buttons end here; "Not now" passes 0, which keeps the earlier rating.
void LocalReviewManager::EndDialog(int stars) {
  if (stars > 0) {
    lastRating_ = stars;
    engine::Log::Info("review: the player gave {} stars", stars);
  }
  // This destroys the dialog whose button handler is still running, so nothing after it may touch
  // the dialog.
  dialog_.reset();
  auto callback = std::move(dialogCallback_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  dialogCallback_ = nullptr;
  if (callback) dispatch_.Post([callback = std::move(callback)] { callback(ReviewErrorCode::NoError); });
}

}  // namespace sdk
