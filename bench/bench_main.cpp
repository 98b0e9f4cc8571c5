// The main of every benchmark program. Unlike Google Benchmark's own, it fails the program when a
// benchmark reports an error or none matched the filter: each program's smoke test then shows a
// benchmark that can no longer run, where the error line alone would scroll past.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

#include "error_watch_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ErrorWatchReporter reporter{std::unique_ptr<benchmark::BenchmarkReporter>(benchmark::CreateDefaultDisplayReporter())};
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (ran == 0) {
    std::cerr << argv[0] << ": no benchmark matches the filter '" << benchmark::GetBenchmarkFilter() << "'\n";
    return 1;
  }
  for (const std::string& failure : reporter.failed()) std::cerr << argv[0] << ": " << failure << "\n";
  return reporter.failed().empty() ? 0 : 1;
}
