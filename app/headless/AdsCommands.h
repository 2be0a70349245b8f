// Protocol commands of the outside services: `ads …` drives the simulated ad network, `push …` delivers a
// message, `remote …` decides the next remote-configuration fetch.
#pragma once

namespace app {

class HeadlessDriver;

void addAdsCommands(HeadlessDriver& driver);

}  // namespace app
