// Registers every game-level command on the driver.
#include "app/headless/GameCommands.h"

#include "app/headless/AdsCommands.h"
#include "app/headless/BoardCommands.h"
#include "app/headless/CashOutCommands.h"
#include "app/headless/EngagementCommands.h"
#include "app/headless/HeadlessDriver.h"
#include "app/headless/KeyCommands.h"
#include "app/headless/PointerCommands.h"
#include "app/headless/TextCommands.h"

namespace app {

// Fills one driver with the game's command groups, each added by its own function. Registering a
// name again replaces its handler, so a group that extends another's command must be added after
// it.
void addGameCommands(HeadlessDriver& driver) {
    addBoardCommands(driver);
    addAdsCommands(driver);
    addKeyCommands(driver);
    addPointerCommands(driver);
    addTextCommands(driver);
    addCashOutCommands(driver);
    addEngagementCommands(driver);
}

}  // namespace app
