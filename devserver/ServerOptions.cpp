// Option parsing: every value is checked before the server binds anything.
#include "devserver/ServerOptions.h"

#include <cstdlib>

#include "reward/store/QivNumberText.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

// Turns the command line and one environment variable into a ServerOptions, or into an error text
// and nullopt. Parse starts from the defaults and lets the arguments replace them in order, so the
// last of a repeated option wins; what the chosen mode needs is checked after the loop. Setting a
// stored state needs a database file, while serving needs a port, a key and a configuration. Usage
// returns constant text that must be kept in step with the options and limits here.
const char* ServerOptions::Usage() {
    return "usage: brixel-reward-server --port PORT --key KEY [--config FILE] [--db FILE] [--btc-price USD]\n"
           "                            [--host ADDRESS] [--fixed-time MS] [--error-page] [--hold-submit MS]\n"
           "       brixel-reward-server --db FILE --set-state REVIEW_ID STATE\n"
           "  --key        16 characters shared with the game (or BRIXEL_REWARD_KEY)\n"
           "  --port       0 picks a free port; the real one is printed when ready\n"
           "  --config     configuration document served to the game (default: the shipped one)\n"
           "  --db         SQLite file for redeem requests (default: in memory)\n"
           "  --host       address to bind (default 127.0.0.1)\n"
           "  --fixed-time pin the server time to MS milliseconds since 1970\n"
           "  --error-page answer configuration requests with an HTML error page (for tests)\n"
           "  --hold-submit keep each accepted redeem answer back MS milliseconds (for tests of a lost answer)\n"
           "  --set-state  set a request's state (pending, approved, rejected, expired) in --db and exit\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
#ifdef BRIXEL_REWARD_DEFAULT_CONFIG
    // Without this macro configFile starts empty and the check at the end demands --config.
    options.configFile = BRIXEL_REWARD_DEFAULT_CONFIG;
#endif
    // Read before the arguments, so --key replaces it.
    if (const char* key = std::getenv("BRIXEL_REWARD_KEY")) options.key = key;
    bool portGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--error-page") {
            options.errorPage = true;
            continue;
        }
        if (arg == "--set-state") {
            // With "--set-state R1 approved" alone, i is 0 and the size is 3, so 2 >= 3 is false
            // and both values exist.
            if (i + 2 >= args.size()) {
                error = "--set-state needs a review id and a state";
                return std::nullopt;
            }
            options.setState = {args[i + 1], args[i + 2]};
            i += 2;
            continue;
        }
        // Names are checked before the value is looked for, so an unknown option at the end is
        // reported as unknown. It also leaves --btc-price as the one name that can reach the last
        // else below.
        if (arg != "--port" && arg != "--key" && arg != "--config" && arg != "--db" && arg != "--btc-price" &&
            arg != "--host" && arg != "--fixed-time" && arg != "--hold-submit") {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--port") {
            const auto port = QivNS::ParseInteger(value);
            if (!port || *port < 0 || *port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = *port;
            portGiven = true;
        } else if (arg == "--key") {
            options.key = value;
        } else if (arg == "--config") {
            options.configFile = value;
        } else if (arg == "--db") {
            options.dbFile = value;
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--fixed-time") {
            const auto ms = QivNS::ParseDecimal(value);
            // The upper limit keeps the cast within long long, and doubles of this size still hold
            // whole milliseconds exactly. A fraction is cut off: 1500.7 gives 1500.
            if (!ms || *ms < 0 || *ms > 9e15) {
                error = "--fixed-time needs milliseconds since 1970";
                return std::nullopt;
            }
            options.fixedTimeMs = static_cast<long long>(*ms);
        } else if (arg == "--hold-submit") {
            const auto ms = QivNS::ParseInteger(value);
            if (!ms || *ms < 0 || *ms > 60000) {
                error = "--hold-submit needs milliseconds from 0 to 60000";
                return std::nullopt;
            }
            options.holdSubmitMs = *ms;
        } else {
            const auto price = QivNS::ParseDecimal(value);
            if (!price || *price <= 0) {
                error = "--btc-price needs a positive number";
                return std::nullopt;
            }
            options.btcPriceUsd = *price;
        }
    }
    // Comes before the other checks because this mode needs no port, key or configuration.
    if (options.setState) {
        // An in-memory database belongs to the process that opened it, so a second process could
        // not reach the server's requests.
        if (options.dbFile == ":memory:") {
            error = "--set-state needs the --db file of the server";
            return std::nullopt;
        }
        return options;
    }
    // The port's default of 0 is also a valid choice, so the flag tells a missing option from
    // "--port 0".
    if (!portGiven) {
        error = "--port is required (0 picks a free port)";
        return std::nullopt;
    }
    if (options.key.size() != QivNS::QivCipher::keyLength) {
        error = "the key must be exactly 16 characters (--key or BRIXEL_REWARD_KEY)";
        return std::nullopt;
    }
    if (options.configFile.empty()) {
        error = "--config is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace rewardserver
