// Sampling intervals: Wilson for shares, normal for means and ratios, binomial ranks for quantiles.
#include "economy/Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace economy {
namespace {
// Turns raw sample vectors and counts into an estimate with low and high bounds, all built on this
// one normal quantile. The functions share no state. Shares, means and ratios derive a standard
// error or score width, while quantiles read their bounds straight from the sorted samples.
constexpr double kZ = 1.959964;  // two-sided 95 %
}

Interval ShareOf(long long hits, long long n) {
    if (n <= 0) return {};
    const double p = static_cast<double>(hits) / static_cast<double>(n);
    const double nn = static_cast<double>(n);
    const double centre = (p + kZ * kZ / (2 * nn)) / (1 + kZ * kZ / nn);
    // This form keeps a usable width at the extremes: 0 hits of 100 gives 0 to about 0.037, where
    // the plain normal interval would collapse to zero.
    const double half = kZ * std::sqrt(p * (1 - p) / nn + kZ * kZ / (4 * nn * nn)) / (1 + kZ * kZ / nn);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Interval MeanOf(const std::vector<double>& samples, double scale) {
    if (samples.empty()) return {};
    double sum = 0;
    for (double s : samples) sum += s;
    const double n = static_cast<double>(samples.size());
    const double mean = sum / n;
    double squares = 0;
    for (double s : samples) squares += (s - mean) * (s - mean);
    // Dividing by n - 1 needs two samples; a single one gets zero error, so its bounds equal its
    // mean.
    const double se = samples.size() > 1 ? std::sqrt(squares / (n - 1) / n) : 0;
    return {mean * scale, (mean - kZ * se) * scale, (mean + kZ * se) * scale};
}

Interval RatioOf(const std::vector<double>& x, const std::vector<double>& y, double scale) {
    double sx = 0, sy = 0;
    // Samples are paired by index, so y must be at least as long as x.
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    if (sy <= 0 || x.size() < 2) return {};
    const double r = sx / sy;
    const double n = static_cast<double>(x.size());
    double residuals = 0;
    // The residuals x - r*y sum to zero by the choice of r, so no mean is subtracted. For x = {1,
    // 3} and y = {1, 1}, r is 2, the squares sum to 2 and the error is 1.
    for (std::size_t i = 0; i < x.size(); ++i) residuals += (x[i] - r * y[i]) * (x[i] - r * y[i]);
    const double meanY = sy / n;
    const double se = std::sqrt(residuals / (n - 1) / n) / meanY;
    return {r * scale, std::max(0.0, r - kZ * se) * scale, (r + kZ * se) * scale};
}

std::optional<Interval> QuantileOf(std::vector<double>& samples, double q) {
    if (samples.empty()) return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const double m = static_cast<double>(samples.size());
    const auto at = [&](double rank) {
        // Clamping keeps ranks inside the samples when few of them make the spread reach past
        // either end.
        const auto i = static_cast<long long>(std::clamp(rank, 0.0, m - 1));
        return samples[static_cast<std::size_t>(i)];
    };
    const double spread = kZ * std::sqrt(m * q * (1 - q));
    // Ranks count from zero: 100 samples at q = 0.5 give a spread of 9.8, so the value is rank 49
    // and the bounds are ranks 40 and 60.
    return Interval{at(std::floor(q * (m - 1))), at(std::floor(m * q - spread)), at(std::ceil(m * q + spread))};
}

double Rounded(double value) {
    // NaN and infinities become 0, and negative zero loses its sign, so none of them reaches a
    // report.
    if (value == 0 || !std::isfinite(value)) return 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

}  // namespace economy
