/*
 * Logs each call first, then settles its result and posts it, so the log also holds calls that
 * fail or have no callback.
 */
#include "sdk/review/recording_review_manager.h"

#include <utility>

namespace sdk {

RecordingReviewManager::~RecordingReviewManager() = default;

void RecordingReviewManager::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) {
  calls_.push_back("RequestReviewFlow");
  // Read at the call, so changing requestResult later does not affect an answer already posted.
  const ReviewErrorCode code = requestResult;
  ReviewInfo ticket;
  if (code == ReviewErrorCode::NoError) {
    ticket = ReviewInfo(++lastTicket_);
    outstanding_.insert(ticket.id());
  }
  if (callback) dispatch_.Post([callback = std::move(callback), code, ticket] { callback(code, ticket); });
}

void RecordingReviewManager::LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) {
  calls_.push_back("LaunchReviewFlow " + std::to_string(ticket.id()));
  // A known ticket is used up even when launchResult is an error.
  const ReviewErrorCode code = outstanding_.erase(ticket.id()) == 0 ? ReviewErrorCode::InvalidRequest : launchResult;
  if (callback) dispatch_.Post([callback = std::move(callback), code] { callback(code); });
}

}  // namespace sdk
