/*
 * Gives each status code its enumerator's name as static text, which the caller must not free.
 */
#include "sdk/games/saved_game_metadata.h"

namespace sdk {

const char* ToString(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success: return "Success";
    case SavedGameStatus::BadInputError: return "BadInputError";
    case SavedGameStatus::InternalError: return "InternalError";
    case SavedGameStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameStatus::TimeoutError: return "TimeoutError";
    case SavedGameStatus::UserCanceled: return "UserCanceled";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

}  // namespace sdk
