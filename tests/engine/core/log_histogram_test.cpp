// The time summaries of a long run: a median read from the histogram lies within its stated
// relative error of the exact median of the same samples, whatever their spread; count, minimum
// and maximum are exact; an empty or one-sample summary reads sensibly.
#include "engine/core/log_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::LogHistogram;

// The exact sample of rank floor(q * n), as the histogram defines its quantiles.
double Exact(std::vector<double> values, double q) {
  const std::size_t rank = std::min(values.size() - 1, std::size_t(q * double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
  return values[rank];
}

struct Spread {
  const char* what;
  int samples;
  double relativeError;
  std::function<double(engine::Random&)> draw;
};

const Spread kSpreads[] = {
    {"frames of a steady 0.09 ms with a little noise", 20001, 0.01,
     [](engine::Random& r) { return 0.085 + 0.01 * double(r.value()); }},
    {"uniform from 1 to 100 ms", 10000, 0.01, [](engine::Random& r) { return double(r.Range(1.0f, 100.0f)); }},
    {"six decades, evenly in the logarithm", 5001, 0.01,
     [](engine::Random& r) { return std::pow(10.0, double(r.Range(-4.0f, 2.0f))); }},
    {"mostly quick frames and a few long loads", 9999, 0.01,
     [](engine::Random& r) { return r.Range(0, 100) < 97 ? 0.1 + 0.001 * r.Range(0, 50) : 35.0; }},
    {"a long tail: exponential about 2 ms", 8000, 0.01,
     [](engine::Random& r) { return -2.0 * std::log(1.0 - double(r.value())); }},
    {"two values only, even count: the upper middle one", 10, 0.01,
     [](engine::Random& r) { return r.Range(0, 2) == 0 ? 1.0 : 3.0; }},
    {"a coarser histogram keeps its own, wider bound", 3001, 0.05,
     [](engine::Random& r) { return std::pow(10.0, double(r.Range(-3.0f, 3.0f))); }},
};

TEST(LogHistogram, QuantilesOfKnownSpreadsLieWithinTheRelativeError) {
  for (const Spread& spread : kSpreads) {
    SCOPED_TRACE(spread.what);
    engine::Random random(42);
    LogHistogram histogram(1e-6, 1e6, spread.relativeError);
    EXPECT_EQ(histogram.relativeError(), spread.relativeError);
    std::vector<double> values;
    for (int i = 0; i < spread.samples; ++i) {
      values.push_back(spread.draw(random));
      histogram.Add(values.back());
    }
    EXPECT_EQ(histogram.count(), values.size());
    EXPECT_EQ(histogram.max(), *std::max_element(values.begin(), values.end()));
    EXPECT_EQ(histogram.min(), *std::min_element(values.begin(), values.end()));
    for (double q : {0.0, 0.1, 0.5, 0.9, 0.99, 1.0}) {
      const double exact = Exact(values, q);
      EXPECT_NEAR(histogram.Quantile(q), exact, exact * histogram.relativeError() * (1.0 + 1e-9)) << "q " << q;
    }
    EXPECT_EQ(histogram.Median(), histogram.Quantile(0.5));
  }
}

TEST(LogHistogram, TheEdgesOfItsRangeAndOfItsInput) {
  LogHistogram empty;
  EXPECT_EQ(empty.count(), 0u);
  EXPECT_EQ(empty.Median(), 0.0);
  EXPECT_EQ(empty.max(), 0.0);
  EXPECT_EQ(empty.min(), 0.0);

  // One sample is its own median exactly: the read-back never leaves [min, max].
  for (double only : {0.0, 1e-9, 0.0883, 16.7, 5e7}) {
    LogHistogram one;
    one.Add(only);
    EXPECT_EQ(one.count(), 1u);
    EXPECT_EQ(one.Median(), only);
    EXPECT_EQ(one.max(), only);
  }

  // Outside the covered range a quantile keeps to the range's edge; the extremes stay exact.
  LogHistogram clamped(1e-3, 1e3, 0.01);
  for (int i = 0; i < 5; ++i) clamped.Add(0.0);
  for (int i = 0; i < 6; ++i) clamped.Add(i == 0 ? 4e6 : 2e6);
  EXPECT_EQ(clamped.Quantile(0.0), 0.0);
  EXPECT_LE(clamped.Quantile(0.4), 1e-3);
  EXPECT_GE(clamped.Median(), 1e3);
  EXPECT_LE(clamped.Median(), 4e6);
  EXPECT_EQ(clamped.max(), 4e6);

  // A value that is not a number is left out rather than poisoning every figure.
  LogHistogram noisy;
  noisy.Add(2.0);
  noisy.Add(std::nan(""));
  EXPECT_EQ(noisy.count(), 1u);
  EXPECT_EQ(noisy.Median(), 2.0);
  EXPECT_EQ(noisy.max(), 2.0);
}

}  // namespace
