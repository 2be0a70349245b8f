// Protocol commands for the engagement features: the prize wheel and the phone prize.
#pragma once

namespace app {

class HeadlessDriver;

void addEngagementCommands(HeadlessDriver& driver);

}  // namespace app
