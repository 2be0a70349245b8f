// Protocol commands for the cash-out layer: balances, cash-out state and the network clock.
#pragma once

namespace app {

class HeadlessDriver;

void addCashOutCommands(HeadlessDriver& driver);

}  // namespace app
