// Option parsing: every value is checked before the server binds anything.
#include "rewardserver/ServerOptions.h"

#include <algorithm>
#include <cstdlib>

#include "rewardserver/ConsoleAuth.h"
#include "reward/store/QivNumberText.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

const char* ServerOptions::Usage() {
    return "usage: brixel-reward-server --port PORT --key KEY [--config FILE] [--db FILE|URI] [--host ADDRESS]\n"
           "                            [--expire-days DAYS] [--admin-port PORT] [--flag-awards-per-day N]\n"
           "                            [--btc-price USD] [--fixed-time MS] [--error-page] [--hold-submit MS]\n"
           "                            [--hold-ledger MS]\n"
           "       brixel-reward-server --db FILE|URI --set-state REVIEW_ID STATE\n"
           "       brixel-reward-server --help\n"
           "  --port        0 picks a free port; the real one is printed when ready\n"
           "  --key         16 characters shared with the game (or BRIXEL_REWARD_KEY; the environment keeps it\n"
           "                out of the process list)\n"
           "  --config      configuration document: seeds an empty database's history, or becomes a new version\n"
           "                when it differs from the one served (default: the shipped document, seeding only)\n"
           "  --db          SQLite file (default: in memory) or postgresql://USER@HOST:PORT/DATABASE; the\n"
           "                password goes in PGPASSWORD or a pass file, never in the URI\n"
           "  --host        address to bind the game's port (default 127.0.0.1)\n"
           "  --expire-days a request pending longer than this expires and goes back to the player (default 30;\n"
           "                0: never); a decided or withdrawn request keeps its state\n"
           "  --admin-port  serve the operator console on 127.0.0.1:PORT (0 picks a free port) with the operator\n"
           "                token in BRIXEL_ADMIN_TOKEN (at least 32 characters; unset: no console)\n"
           "  --flag-awards-per-day  awards a device may collect per active day without a video, for the\n"
           "                console's flag on claims above what the configuration can have paid (default 200)\n"
           "  --btc-price   price answered on /v2/assets/bitcoin/markets (default 30000)\n"
           "  --fixed-time  pin the server time to MS milliseconds since 1970\n"
           "  --error-page  answer configuration requests with an HTML error page (for tests)\n"
           "  --hold-submit keep each accepted redeem answer back MS milliseconds (for tests of a lost answer)\n"
           "  --hold-ledger keep each redeem's ledger transaction open MS milliseconds (for tests of overlapping\n"
           "                redeems)\n"
           "  --set-state   set a request's state (pending, approved, rejected, expired, withdrawn) in --db and exit\n"
           "  --help        print this and exit\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
#ifdef BRIXEL_REWARD_DEFAULT_CONFIG
    options.configFile = BRIXEL_REWARD_DEFAULT_CONFIG;
#endif
    if (const char* key = std::getenv("BRIXEL_REWARD_KEY")) options.key = key;
    if (const char* token = std::getenv("BRIXEL_ADMIN_TOKEN")) options.adminToken = token;
    bool portGiven = false;
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--error-page") {
            options.errorPage = true;
            continue;
        }
        if (arg == "--set-state") {
            if (i + 2 >= args.size()) return fail("--set-state needs a review id and a state");
            options.setState = {args[i + 1], args[i + 2]};
            i += 2;
            continue;
        }
        static const char* const valued[] = {"--port", "--key", "--config", "--db", "--btc-price", "--host",
                                             "--fixed-time", "--hold-submit", "--hold-ledger", "--expire-days", "--admin-port",
                                             "--flag-awards-per-day"};
        if (std::find(std::begin(valued), std::end(valued), arg) == std::end(valued))
            return fail("unknown option " + arg);
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--port" || arg == "--admin-port") {
            const auto port = QivNS::ParseInteger(value);
            if (!port || *port < 0 || *port > 65535) return fail(arg + " needs a number from 0 to 65535");
            if (arg == "--port") {
                options.port = *port;
                portGiven = true;
            } else {
                options.adminPort = *port;
            }
        } else if (arg == "--key") {
            options.key = value;
        } else if (arg == "--config") {
            options.configFile = value;
            options.configGiven = true;
        } else if (arg == "--db") {
            options.dbFile = value;
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--fixed-time") {
            const auto ms = QivNS::ParseDecimal(value);
            if (!ms || *ms < 0 || *ms > 9e15) return fail("--fixed-time needs milliseconds since 1970");
            options.fixedTimeMs = static_cast<long long>(*ms);
        } else if (arg == "--hold-submit" || arg == "--hold-ledger") {
            const auto ms = QivNS::ParseInteger(value);
            if (!ms || *ms < 0 || *ms > 60000) return fail(arg + " needs milliseconds from 0 to 60000");
            (arg == "--hold-submit" ? options.holdSubmitMs : options.holdLedgerMs) = *ms;
        } else if (arg == "--expire-days") {
            const auto days = QivNS::ParseDecimal(value);
            if (!days || *days < 0 || *days > 3650) return fail("--expire-days needs a number of days from 0 to 3650");
            options.expireDays = *days;
        } else if (arg == "--flag-awards-per-day") {
            const auto awards = QivNS::ParseInteger(value);
            if (!awards || *awards < 0) return fail("--flag-awards-per-day needs a number of 0 or more");
            options.awardsPerDay = *awards;
        } else {
            const auto price = QivNS::ParseDecimal(value);
            if (!price || *price <= 0) return fail("--btc-price needs a positive number");
            options.btcPriceUsd = *price;
        }
    }
    if (options.setState) {
        if (options.dbFile == ":memory:") return fail("--set-state needs the --db file of the server");
        return options;
    }
    if (!portGiven) return fail("--port is required (0 picks a free port)");
    if (options.key.size() != QivNS::QivCipher::keyLength)
        return fail("the key must be exactly 16 characters (--key or BRIXEL_REWARD_KEY)");
    if (options.configFile.empty()) return fail("--config is required");
    // No token: no console. A short one is refused rather than served.
    if (options.adminPort && !options.adminToken.empty() && options.adminToken.size() < ConsoleAuth::minTokenLength)
        return fail("BRIXEL_ADMIN_TOKEN must be at least 32 characters");
    return options;
}

}  // namespace rewardserver
