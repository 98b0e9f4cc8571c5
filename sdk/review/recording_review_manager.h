// RecordingReviewManager: the review service for the game's tests. It records each call and answers
// with the error codes the test sets, in the next dispatch; tickets behave as the real ones (each
// launches one flow).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/pages/service_dispatch.h"
#include "sdk/review/review_manager.h"

namespace sdk {

class RecordingReviewManager final : public ReviewManager {
 public:
  ~RecordingReviewManager() override;

  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) override;
  void LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) override;

  /// What the next requests and launches complete with (NoError unless set).
  ReviewErrorCode requestResult = ReviewErrorCode::NoError;
  ReviewErrorCode launchResult = ReviewErrorCode::NoError;

  /// "RequestReviewFlow", "LaunchReviewFlow 1"...
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::vector<std::string> calls_;
  std::uint64_t lastTicket_ = 0;
  std::set<std::uint64_t> outstanding_;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
