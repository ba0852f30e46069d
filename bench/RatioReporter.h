#pragma once
// Runs the benchmarks of a program with the display that --benchmark_format asks for
// (console, json or csv, as Google Benchmark documents it; --benchmark_out and
// --benchmark_out_format write their file as usual), then prints lines that compare its
// benchmarks with baselines measured in the same run. The summary follows the console table
// on standard output; with json or csv it goes to standard error, so that standard output
// stays one well-formed document. A benchmark's time is its median when it is repeated, its
// one run otherwise, per iteration in its own unit; it is looked up by name with its
// arguments ("Step/300", "BM_GroupRun/64000/1", "BM_SimFrame").
#include <benchmark/benchmark.h>

#include "app/lib/AllTypes.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    using Summary = std::function<void(const RatioReporter&)>;
    // The library's own display for the command line's format (it owns it).
    explicit RatioReporter(Summary summary)
        : _summary(std::move(summary)), _display(benchmark::CreateDefaultDisplayReporter()) {}

    // NaN for a benchmark that did not run (filtered out, or failed).
    double Time(const std::string& name) const {
        if (auto m = _medians.find(name); m != _medians.end()) return m->second;
        auto t = _times.find(name);
        return t == _times.end() ? NAN : t->second;
    }
    double Time(const std::string& name, int arg) const { return Time(name + "/" + std::to_string(arg)); }
    // x over y; NaN unless both ran.
    double Ratio(const std::string& x, const std::string& y) const {
        const double b = Time(y);
        return b > 0 ? Time(x) / b : NAN;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                _medians[key] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                _times[key] = r.GetAdjustedRealTime();
        }
        _display->ReportRuns(runs);
    }
    bool ReportContext(const Context& context) override { return _display->ReportContext(context); }
    void Finalize() override {
        _display->Finalize();
        if (!_summary) return;
        if (dynamic_cast<benchmark::ConsoleReporter*>(_display)) {
            _summary(*this);
            return;
        }
        // The summaries print with printf: point standard output at standard error meanwhile.
        std::cout.flush();
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        if (saved < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return;  // no summary rather than a spoilt document
        _summary(*this);
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }

private:
    Summary _summary;
    benchmark::BenchmarkReporter* _display;
    std::map<std::string, double> _times, _medians;
};

// The whole main of a benchmark program: registers the types, runs what the command line
// selects, then the summary.
inline int RunBenchmarks(int argc, char** argv, RatioReporter::Summary summary) {
    if (!RegisterAllTypes()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
