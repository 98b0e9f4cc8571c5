// Services: where game code finds the outside services the program started. The program (or a
// test) hands each one in at start-up; game code asks here and skips what is not there, so a
// scene runs the same in a test that starts no services at all.
#pragma once

namespace sdk {

class Analytics;

class Services {
 public:
  static Analytics* analytics() { return analytics_; }
  static void SetAnalytics(Analytics* analytics) { analytics_ = analytics; }

 private:
  static inline Analytics* analytics_ = nullptr;
};

}  // namespace sdk
