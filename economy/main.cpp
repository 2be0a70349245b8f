// brixel-economy: what a reward configuration will pay, and when, simulated on the game's own reward code.
#include <iostream>
#include <string>
#include <vector>

#include "economy/EconomyOptions.h"
#include "economy/EconomyRun.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = economy::ParseEconomyOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "brixel-economy: " << error << "\n" << economy::EconomyUsage();
        return 2;
    }
    if (options->help) {
        std::cout << economy::EconomyUsage();
        return 0;
    }
    const int status = economy::RunEconomy(*options, std::cout, error);
    if (status != 0) std::cerr << "brixel-economy: " << error << "\n";
    return status;
}
