// The command line of brixel-economy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/Simulation.h"

namespace economy {

struct EconomyOptions {
    std::string configFile;   // the shipped configuration when not given
    std::string profileFile;  // the shipped profiles when not given
    std::string levelFile;    // the game's level file
    std::string jsonFile, csvFile, htmlFile;
    std::optional<std::string> compareFile;
    SimulationSettings settings;
    bool help = false;
};

// nullopt with `error` set for an unknown option, a missing value or a number out of range.
std::optional<EconomyOptions> ParseEconomyOptions(const std::vector<std::string>& args, std::string& error);

const char* EconomyUsage();

}  // namespace economy
