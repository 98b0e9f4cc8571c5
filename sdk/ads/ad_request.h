// AdRequest: what an advert load asks the network for. The game sends the default request; the
// keywords are there for targeting and so tests can see what a load carried.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

class AdRequest {
 public:
  class Builder {
   public:
    Builder& AddKeyword(std::string keyword) {
      keywords_.push_back(std::move(keyword));
      return *this;
    }
    AdRequest Build() const { return AdRequest(keywords_); }

   private:
    std::vector<std::string> keywords_;
  };

  /// The default request: no keywords.
  AdRequest() = default;
  const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
  std::vector<std::string> keywords_;
};

}  // namespace sdk
