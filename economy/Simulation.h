// Runs the players of a profile in parallel and sums them up into the report's figures.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/PlayerRun.h"

namespace economy {

struct SimulationSettings {
    int players = 10000;
    int days = 30;
    std::uint64_t seed = 1;
    int threads = 1;
    std::optional<double> ecpm;  // US dollars per 1,000 rewarded videos
};

// Player i gets the same seed in every run with the same settings, whichever thread plays it.
std::vector<PlayerResult> SimulatePlayers(const World& world, const PlayerProfile& profile,
                                          const SimulationSettings& settings);

// The figures of one profile: per tier the three stages, per currency the payouts, and the run's totals.
nlohmann::ordered_json Summarize(const World& world, const PlayerProfile& profile, const SimulationSettings& settings,
                                 const std::vector<PlayerResult>& players);

// Candidate minus baseline for every number the two reports share; texts that differ are kept as a pair.
nlohmann::ordered_json Difference(const nlohmann::ordered_json& baseline, const nlohmann::ordered_json& candidate);

// The difference of two summaries of the same players: tiers matched by currency and index, and the figures that
// are means over players (shares, per-1,000 figures, videos) with the interval of the players' paired differences.
nlohmann::ordered_json PairedDifference(const World& baselineWorld, const std::vector<PlayerResult>& baseline,
                                        const nlohmann::ordered_json& baselineSummary, const World& candidateWorld,
                                        const std::vector<PlayerResult>& candidate,
                                        const nlohmann::ordered_json& candidateSummary);

}  // namespace economy
