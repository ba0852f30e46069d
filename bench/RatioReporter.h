#pragma once
// Runs the benchmarks of a program with the usual console table, then prints lines that
// compare its benchmarks with baselines measured in the same run. A benchmark's time is its
// median when it is repeated, its one run otherwise, per iteration in its own unit; it is
// looked up by name with its arguments ("Step/300", "BM_GroupRun/64000/1", "BM_SimFrame").
#include <benchmark/benchmark.h>

#include "app/lib/AllTypes.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(const RatioReporter&)>;
    explicit RatioReporter(Summary summary) : _summary(std::move(summary)) {}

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
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (_summary) _summary(*this);
    }

private:
    Summary _summary;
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
