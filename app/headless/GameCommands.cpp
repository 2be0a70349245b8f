// Registers every game-level command on the driver.
#include "app/headless/GameCommands.h"

#include "app/headless/BoardCommands.h"
#include "app/headless/CashOutCommands.h"
#include "app/headless/HeadlessDriver.h"

namespace app {

void addGameCommands(HeadlessDriver& driver) {
    addBoardCommands(driver);
    addCashOutCommands(driver);
}

}  // namespace app
