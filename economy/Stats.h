// Estimates with their 95 % sampling intervals, computed the same way whatever order the players ran in.
#pragma once

#include <optional>
#include <vector>

namespace economy {

struct Interval {
    double value = 0;
    double low = 0;
    double high = 0;
};

// Wilson score interval of `hits` out of `n`.
Interval ShareOf(long long hits, long long n);
// Mean of the samples, times `scale`, with a normal interval.
Interval MeanOf(const std::vector<double>& samples, double scale = 1);
// Σx / Σy × scale over players, with the delta-method interval of a ratio of sums.
Interval RatioOf(const std::vector<double>& x, const std::vector<double>& y, double scale);
// The q-quantile of the samples (sorted in place) with a distribution-free interval from binomial ranks;
// nullopt without samples.
std::optional<Interval> QuantileOf(std::vector<double>& samples, double q);

// Rounds to 6 significant digits, so reports stay readable and equal runs print equal text.
double Rounded(double value);

}  // namespace economy
