#pragma once
// The one main of every benchmark executable (BenchMain.cpp): it quiets the log, gives the engine the
// game's identity (so assets are found), runs the benchmarks with a reporter that keeps each one's
// median, then prints the summaries the file registered, for ratios between its benchmarks:
//
//   const bool summary = bench::addSummary([](const bench::Medians& m) { std::printf(...); });
#include <functional>
#include <map>
#include <string>

namespace bench {

/// Median real time per benchmark function name, in each benchmark's own unit.
using Medians = std::map<std::string, double>;

/// Runs `summary` after the benchmarks; returns true so it can initialise a file-scope constant.
bool addSummary(std::function<void(const Medians&)> summary);

}  // namespace bench
