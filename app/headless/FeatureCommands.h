// Protocol command for the gift chest, the award marquee, the award rain and the diamond exchange.
#pragma once

namespace app {

class HeadlessDriver;

void addFeatureCommands(HeadlessDriver& driver);

}  // namespace app
