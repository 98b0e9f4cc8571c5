// LogHistogram: a summary of a long stream of non-negative measurements (frame or step times) in
// memory that never grows: counts in buckets whose edges grow geometrically, so that a median or any
// other quantile reads back within a fixed relative error however many values were added.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class LogHistogram {
 public:
  /// Quantiles read back within `relativeError` (0.01 is 1 %) of the exact sample for values from
  /// `lowest` to `highest`. A value below `lowest` (0 included) reads back as at most `lowest`,
  /// one above `highest` as at least `highest`; a value that is not a number is not counted.
  explicit LogHistogram(double lowest = 1e-6, double highest = 1e6, double relativeError = 0.01);

  void Add(double value);

  std::uint64_t count() const { return count_; }
  /// Exact; 0 when empty.
  double min() const { return count_ > 0 ? min_ : 0.0; }
  double max() const { return count_ > 0 ? max_ : 0.0; }
  double relativeError() const { return relativeError_; }
  /// The sample of rank floor(q * count) in sorted order (0-based, so 0.5 of an even count is the
  /// upper of the two middle samples), within the relative error and never outside [min, max];
  /// 0 when empty.
  double Quantile(double q) const;
  double Median() const { return Quantile(0.5); }

 private:
  std::size_t Bucket(double value) const;
  double Representative(std::size_t bucket) const;

  double lowest_;
  double highest_;
  double relativeError_;
  double gamma_;     // the ratio of a bucket's upper edge to its lower one
  double logGamma_;
  // [0] holds everything up to `lowest`, the last one everything above `highest`; bucket k between
  // them holds (lowest * gamma^(k-1), lowest * gamma^k].
  std::vector<std::uint64_t> counts_;
  std::uint64_t count_ = 0;
  double min_ = 0.0;
  double max_ = 0.0;
};

}  // namespace engine
