/*
 * Turns review error codes into their names as static strings, which the caller must not free.
 */
#include "sdk/review/review_info.h"

namespace sdk {

const char* ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
    case ReviewErrorCode::InternalError: return "InternalError";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

}  // namespace sdk
