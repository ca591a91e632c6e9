#pragma once
// Timing helpers shared by the benchmarks: medians of repeated runs and one printed line per figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace pomiar {

using Zegar = std::chrono::steady_clock;

inline double Us(Zegar::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double Mediana(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// "figure  value unit   floor value unit   ratio": the one shape every benchmark prints.
inline void Wiersz(const char* co, double wartosc, const char* podloga, double wartoscPodlogi,
                   const char* jednostka) {
    std::printf("%-44s %10.1f %-3s | %-30s %10.1f %-3s | ratio %7.3f\n", co, wartosc, jednostka, podloga,
                wartoscPodlogi, jednostka, wartoscPodlogi > 0 ? wartosc / wartoscPodlogi : 0.0);
    std::fflush(stdout);
}

} // namespace pomiar
