// ErrorWatchReporter: passes every result on to the usual display and remembers whether a benchmark
// reported an error (its set-up failed, a run found the wrong result), so the benchmark program can
// exit non-zero and its smoke test fails instead of printing the error and passing.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

class ErrorWatchReporter : public benchmark::BenchmarkReporter {
 public:
  explicit ErrorWatchReporter(std::unique_ptr<benchmark::BenchmarkReporter> display);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  /// The benchmarks that reported an error, by name, in the order they ran.
  const std::vector<std::string>& failed() const { return failed_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  std::vector<std::string> failed_;
};

}  // namespace bench
