/*
 * Forwards the three reporter callbacks to the wrapped display, and on the way through ReportRuns
 * keeps a "name: message" line for each run whose error flag is set.
 */
#include "error_watch_reporter.h"

namespace bench {

ErrorWatchReporter::ErrorWatchReporter(std::unique_ptr<benchmark::BenchmarkReporter> display)
    : display_(std::move(display)) {}

bool ErrorWatchReporter::ReportContext(const Context& context) { return display_->ReportContext(context); }

void ErrorWatchReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs)
    if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
  display_->ReportRuns(runs);
}

void ErrorWatchReporter::Finalize() { display_->Finalize(); }

}  // namespace bench
