#include "engine/core/log_histogram.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// Buckets of ratio gamma = (1 + e) / (1 - e), each read back as 2 * upper / (gamma + 1): that
// point lies within e of every value of the bucket, relative to the value (the sketch of
// Masson, Rim and Lee, 2019). 1e-6 to 1e6 at 1 % takes 1,383 buckets, 11 KB, and
// one more each side for what falls outside.
LogHistogram::LogHistogram(double lowest, double highest, double relativeError)
    : lowest_(lowest), highest_(highest), relativeError_(relativeError) {
  assert(lowest > 0.0 && highest > lowest && relativeError > 0.0 && relativeError < 1.0);
  gamma_ = (1.0 + relativeError) / (1.0 - relativeError);
  logGamma_ = std::log(gamma_);
  const auto buckets = static_cast<std::size_t>(std::ceil(std::log(highest / lowest) / logGamma_));
  counts_.assign(buckets + 2, 0);
}

std::size_t LogHistogram::Bucket(double value) const {
  if (!(value > lowest_)) return 0;
  const std::size_t over = counts_.size() - 1;
  if (value > highest_) return over;
  const double k = std::ceil(std::log(value / lowest_) / logGamma_);
  return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(k, 1.0)), 1, over - 1);
}

double LogHistogram::Representative(std::size_t bucket) const {
  if (bucket == 0) return 0.0;
  if (bucket == counts_.size() - 1) return highest_;
  return 2.0 * lowest_ * std::pow(gamma_, double(bucket)) / (gamma_ + 1.0);
}

void LogHistogram::Add(double value) {
  if (std::isnan(value)) return;
  ++counts_[Bucket(value)];
  min_ = count_ == 0 ? value : std::min(min_, value);
  max_ = count_ == 0 ? value : std::max(max_, value);
  ++count_;
}

double LogHistogram::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  const double wanted = std::floor(std::clamp(q, 0.0, 1.0) * double(count_));
  const std::uint64_t rank = std::min(static_cast<std::uint64_t>(wanted), count_ - 1);
  std::uint64_t below = 0;
  for (std::size_t k = 0; k < counts_.size(); ++k) {
    below += counts_[k];
    // The exact sample lies within [min, max], so the bound holds for the edge buckets too.
    if (below > rank) return std::clamp(Representative(k), min_, max_);
  }
  return max_;
}

}  // namespace engine
