// A path timed beside its floor: both run in every iteration, one after the other, and the benchmark
// reports both medians and their ratio (floor_ms, path_ms, ratio); the path's time is the benchmark's.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

namespace chartbench {

inline double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Times the floor, then the path, in every iteration. `after` runs untimed after the path.
inline void Alternate(benchmark::State& state, const std::function<void()>& floor,
                      const std::function<void()>& path, const std::function<void()>& after = {}) {
    std::vector<double> floors, paths;
    for (auto _ : state) {
        floors.push_back(SecondsOf(floor));
        paths.push_back(SecondsOf(path));
        state.SetIterationTime(paths.back());
        if (after) after();
    }
    const double f = Median(floors), p = Median(paths);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["path_ms"] = p * 1e3;
    state.counters["ratio"] = f > 0 ? p / f : 0;
}

} // namespace chartbench
