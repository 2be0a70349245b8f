// Protocol commands for the engagement features: their state at a glance and text entry into form fields.
#pragma once

namespace app {

class HeadlessDriver;

void addEngagementCommands(HeadlessDriver& driver);

}  // namespace app
