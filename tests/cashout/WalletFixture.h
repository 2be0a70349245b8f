// The cash-out fixture with a configuration of several tiers per currency, and helpers for the currency pages.
#pragma once

#include <string>
#include <vector>

#include "services/messaging/MessageName.h"
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {

// The message that opens `currency`'s page.
Voltrel::MessageName openView(const std::string& currency);

// PayPal tiers 1 to 6, or fewer (tier 0 needs 2 videos, tier 1 none, the others 3), Amazon tiers 1 and 2 (2 videos each), BTC
// six small tiers (2 videos); the BTC exchange offers "ExBT0" and "ExBT1" pay 0.001 and 0.002 BTC. The phone prize
// has one item needing 5 videos, 1 active day and level 3.
std::string walletConfig(int paypalTiers = 6);

// The reference server's ledger file, made before the server starts.
struct ServerDb {
    ServerDb();
    ~ServerDb();
    std::string path;
};

class WalletTest : private ServerDb, public CashOutTest {
protected:
    explicit WalletTest(const std::string& config = walletConfig(), std::vector<std::string> serverArgs = {},
                        double postTimeout = 15);

    static std::string page(const std::string& currency) { return "//CurrencyView_" + currency; }
    static std::string content(const std::string& currency) { return page(currency) + "/Box/NewCurrencyTypeView/Content"; }
    static std::string form(const std::string& currency) { return page(currency) + "/CurrencyCashView"; }
    static std::string condition(const std::string& currency) { return page(currency) + "/CurrencyConditionView"; }

    void grant(const std::string& currency, double value);
    void storeDetails(const std::string& currency);
    // Shows the page of `currency` (PayPal directly, past the waiting panel).
    void openPage(const std::string& currency);
    // Names of the shown children of a page's tier list.
    std::vector<std::string> listed(const std::string& currency);
    // Plays one rewarded video to its reward through the ad network.
    void watchVideo();
    // Frames until no redeem waits for the server.
    bool settled();
    // Frames until nothing is on its way to the server (a redeem may still wait for an answer).
    bool quiet();
    bool active(const std::string& path);
    std::string stored(const std::string& key);
    // Toasts on screen with exactly this text.
    int tips(const std::string& text);
    // Requests the reference server holds for this device.
    size_t serverRequests();
    // The states of those requests, oldest first.
    std::vector<std::string> serverStates();
    // Sets a request's state as an operator (or the expiry) would.
    void setServerState(const std::string& reviewId, const std::string& state);
    std::string serverDb() const { return ServerDb::path; }
};

}  // namespace cashouttest
