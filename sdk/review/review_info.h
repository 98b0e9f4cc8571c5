// ReviewInfo: the ticket a review request hands out and the launch of the review flow takes, once;
// and the error codes both operations complete with.
#pragma once

#include <cstdint>

namespace sdk {

enum class ReviewErrorCode {
  NoError,
  /// A ticket that was never handed out, or was used already.
  InvalidRequest,
  /// No store on this device to review in.
  StoreNotFound,
  InternalError,
};

const char* ToString(ReviewErrorCode code);

class ReviewInfo {
 public:
  ReviewInfo() = default;
  explicit ReviewInfo(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  /// False for the empty ticket a failed request gives.
  bool valid() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace sdk
