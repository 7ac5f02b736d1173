#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// What the benchmark programs share: a console reporter that also keeps every repetition's
// time, so a program can print one summary line per case with the median of ours and of the
// peer, and the test for a flag given on the command line.
namespace bench {

// Forwards everything to the console table and keeps the time of every repetition.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(isatty(fileno(stderr)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_times[run.run_name.function_name].push_back(seconds * 1000.0);
            }
        }
    }

    // The median in milliseconds, or -1 when the case did not run.
    double MedianMs(const std::string& name) const {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) {
            return -1.0;
        }
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};


// Whether the command line already sets the Google Benchmark flag `name`.
inline bool HasFlag(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(name, 0) == 0) {
            return true;
        }
    }
    return false;
}


}  // namespace bench
