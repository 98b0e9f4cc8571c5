// SignInPage: the in-game prompt that stands in for the platform's sign-in screen: who the player
// signs in as, "Sign in" and "Cancel".
#pragma once

#include <functional>
#include <string_view>

#include "sdk/pages/service_page.h"

namespace sdk {

class SignInPage {
 public:
  static constexpr const char* kPage = "SignInPage";
  static constexpr const char* kSignInButton = "SignIn";
  static constexpr const char* kCancelButton = "Cancel";

  static ServicePage* Open(std::string_view displayName, std::function<void()> signIn, std::function<void()> cancel);
};

}  // namespace sdk
