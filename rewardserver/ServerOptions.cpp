// Option parsing: every value is checked before the server binds anything.
#include "rewardserver/ServerOptions.h"

#include <libpq-fe.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/ShippedData.h"
#include "rewardserver/ConsoleAuth.h"
#include "rewardserver/SqlDatabase.h"
#include "reward/store/QivNumberText.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {
namespace {

// libpq's own reading of the URI, so a percent-encoded or query-string password is found as well. A URI it
// cannot read holds no password it would use; the connection then fails and says why.
bool uriHoldsPassword(const std::string& uri) {
    char* message = nullptr;
    // PQconninfoParse fills in only what the string itself sets, without defaults from the
    // environment, so a password in PGPASSWORD is not mistaken for one in the URI. The array it
    // allocates is released by PQconninfoFree on every return.
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(PQconninfoParse(uri.c_str(), &message),
                                                                        &PQconninfoFree);
    // The error text is allocated by libpq and not used here; on success the pointer is still
    // null, which PQfreemem accepts.
    PQfreemem(message);
    if (!parsed) return false;
    // The array ends with an entry whose keyword is null. A password that is present but empty
    // doesn't count.
    for (const PQconninfoOption* option = parsed.get(); option->keyword; ++option)
        if (std::string_view(option->keyword) == "password" && option->val && *option->val)
            return true;
    return false;
}

}  // namespace

// The literals join into one static string, which the caller must not free. Defaults and ranges
// appear here as plain text, so a change to a limit in Parse has to be repeated here.
const char* ServerOptions::Usage() {
    return "usage: brixel-reward-server --port PORT --key KEY --db FILE|URI|:memory: [--config FILE]\n"
           "                            [--host ADDRESS] [--config-confirm] [--expire-days DAYS] [--admin-port PORT]\n"
           "                            [--operators FILE] [--flag-awards-per-day N] [--shortest-video SECONDS]\n"
           "                            [--flag-requests-per-hour N] [--refuse-above FACTOR]\n"
           "                            [--connections-per-client N] [--trusted-proxy ADDRESS]\n"
           "                            [--btc-price USD] [--fixed-time MS] [--error-page] [--hold-submit MS]\n"
           "                            [--hold-config MS]\n"
           "                            [--hold-ledger MS] [--economy-binary FILE] [--projection-players N]\n"
           "                            [--projection-threads N] [--projection-seconds S]\n"
           "                            [--projection-memory-mb MB]\n"
           "       brixel-reward-server --db FILE|URI --set-state REVIEW_ID STATE [--payout-reference REF]\n"
           "       brixel-reward-server --help | --version\n"
           "  --port        0 picks a free port; the real one is printed when ready\n"
           "  --key         16 bytes (ASCII characters) shared with the game (or BRIXEL_REWARD_KEY; the\n"
           "                environment keeps it out of the process list)\n"
           "  --config      configuration document: seeds an empty database's history, or becomes a new version\n"
           "                when it differs from the one served and passes the console's checks; refused, the\n"
           "                served version stays and the log says why (default: the shipped document, seeding\n"
           "                only; installed under share/brixel/ beside the server's bin/)\n"
           "  --config-confirm  adopt a --config that closes cash-out or drops or changes tiers players hold\n"
           "  --db          SQLite file, or postgresql://USER@HOST:PORT/DATABASE (a password in the URI is\n"
           "                refused: it goes in PGPASSWORD or a pass file), or :memory: for a store that is lost\n"
           "                when the server stops (tests only)\n"
           "  --host        address to bind the game's port (default 127.0.0.1)\n"
           "  --expire-days a request pending longer than this expires and goes back to the player (default 30;\n"
           "                0: never); a decided or withdrawn request keeps its state\n"
           "  --admin-port  serve the operator console on 127.0.0.1:PORT (0 picks a free port) with the operator\n"
           "                token in BRIXEL_ADMIN_TOKEN (at least 32 characters, 8 of them different; operator\n"
           "                \"admin\") and/or the tokens of --operators (neither: no console); its /metrics\n"
           "                also takes the token in BRIXEL_METRICS_TOKEN (as strong), which reads nothing else\n"
           "  --operators   file of operators, one \"NAME SHA256-HEX-OF-TOKEN\" a line (# comments)\n"
           "  --connections-per-client  connections one client address may hold at once on each port (default\n"
           "                8); beyond them that address alone is answered 503\n"
           "  --trusted-proxy  the reverse proxy's address: its requests are counted, limited and logged by the\n"
           "                client in their X-Forwarded-For (its last entry); no other peer's header is believed\n"
           "  --flag-awards-per-day  awards a device may collect per active day without a video, for the\n"
           "                console's flag on claims above what the configuration can have paid (default 200)\n"
           "  --shortest-video  seconds the shortest rewarded video takes, for the flag on earnings between two\n"
           "                requests (default 15)\n"
           "  --flag-requests-per-hour  flag a device's requests beyond N in an hour (default 6; 0: never)\n"
           "  --refuse-above  refuse a request outright whose balance or earnings exceed FACTOR times what the\n"
           "                configuration can have paid (default 0: never; flagged requests stay for review)\n"
           "  --economy-binary  the simulator the console runs to project a configuration (default:\n"
           "                brixel-economy beside this binary, or in ../economy/ of a build tree)\n"
           "  --projection-players  players of each shipped profile in a projection (default 10000)\n"
           "  --projection-threads  threads of a projection (default 4)\n"
           "  --projection-seconds  a projection still running after S seconds is stopped (default 120);\n"
           "                its CPU time is limited to S times its threads\n"
           "  --projection-memory-mb  address space of a projection's process (default 2048; 0: no limit)\n"
           "  --btc-price   price answered on /v2/assets/bitcoin/markets (default 30000)\n"
           "  --fixed-time  pin the server time to MS milliseconds since 1970\n"
           "  --error-page  answer configuration requests with an HTML error page (for tests)\n"
           "  --hold-submit keep each accepted redeem answer back MS milliseconds (for tests of a lost answer)\n"
           "  --hold-config keep each configuration answer back MS milliseconds (for tests of a slow server)\n"
           "  --hold-ledger keep each redeem's ledger transaction open MS milliseconds (for tests of overlapping\n"
           "                redeems)\n"
           "  --set-state   set a request's state (pending, approved, rejected, expired, withdrawn) in --db and exit\n"
           "  --payout-reference  the payout's reference, required when --set-state approves a request\n"
           "  --help        print this and exit\n"
           "  --version     print the version and exit\n";
}

// Works in three stages: defaults and environment, then the arguments from left to right, then the
// checks that involve several options or a final value. The first problem ends it with nullopt and
// the reason in `error`; on success `error` is left untouched. When an option is repeated, the
// last one wins.
std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    // Set first so that --config simply replaces it; configGiven records whether that happened.
    options.configFile = engine::shippedDataPath("default_config.json");
    // Read before the arguments, so --key overrides the environment. The two tokens have no option
    // of their own and come only from the environment.
    if (const char* key = std::getenv("BRIXEL_REWARD_KEY")) options.key = key;
    if (const char* token = std::getenv("BRIXEL_ADMIN_TOKEN")) options.adminToken = token;
    if (const char* token = std::getenv("BRIXEL_METRICS_TOKEN")) options.metricsToken = token;
    bool portGiven = false;
    // Returns nullopt itself, so that `return fail(...)` sets the reason and leaves Parse in one
    // statement.
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, so neither the required options nor the arguments after this one are
        // checked. A mistake before it is still reported first.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? options.help : options.version) = true;
            return options;
        }
        if (arg == "--error-page" || arg == "--config-confirm") {
            (arg == "--error-page" ? options.errorPage : options.configConfirm) = true;
            continue;
        }
        if (arg == "--set-state") {
            // Both operands must exist: with the option at index 0 and only an id after it, 0 + 2
            // >= 2 fails, while a third argument passes.
            if (i + 2 >= args.size()) return fail("--set-state needs a review id and a state");
            options.setState = {args[i + 1], args[i + 2]};
            // Skips the two operands; the loop's own increment then moves past the option.
            i += 2;
            continue;
        }
        // Every option that takes one value must be listed here and also have a branch below. One
        // that is listed without a branch would end in the last else and be read as the bitcoin
        // price.
        static const char* const valued[] = {"--port", "--key", "--config", "--db", "--btc-price", "--host",
                                             "--fixed-time", "--hold-submit", "--hold-config", "--hold-ledger",
                                             "--expire-days", "--admin-port", "--flag-awards-per-day", "--shortest-video",
                                             "--flag-requests-per-hour", "--refuse-above", "--operators",
                                             "--economy-binary", "--projection-players", "--projection-threads",
                                             "--projection-seconds", "--projection-memory-mb",
                                             "--payout-reference", "--connections-per-client", "--trusted-proxy"};
        if (std::find(std::begin(valued), std::end(valued), arg) == std::end(valued))
            return fail("unknown option " + arg);
        // The next argument is taken as the value whatever it looks like, even if it begins with
        // dashes.
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--port" || arg == "--admin-port") {
            const auto port = QivNS::ParseInteger(value);
            if (!port || *port < 0 || *port > 65535) return fail(arg + " needs a number from 0 to 65535");
            if (arg == "--port") {
                options.port = *port;
                // Port 0 is a valid choice, so the number alone can't tell whether --port was
                // given; the check after the loop needs this flag.
                portGiven = true;
            } else {
                options.adminPort = *port;
            }
        } else if (arg == "--key") {
            // Its length is checked after the loop, because the key may come from the environment
            // instead.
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
            // The limit 9e15 lies just under 2^53 (about 9.007e15), up to which a double holds
            // every whole number exactly, so the conversion to long long below loses no
            // millisecond.
            if (!ms || *ms < 0 || *ms > 9e15) return fail("--fixed-time needs milliseconds since 1970");
            options.fixedTimeMs = static_cast<long long>(*ms);
        } else if (arg == "--hold-submit" || arg == "--hold-config" || arg == "--hold-ledger") {
            // The three delays share one parse and one limit of a minute. The conditional
            // expression then names the field that receives the value, so a new delay needs its
            // own arm there.
            const auto ms = QivNS::ParseInteger(value);
            if (!ms || *ms < 0 || *ms > 60000) return fail(arg + " needs milliseconds from 0 to 60000");
            (arg == "--hold-submit"   ? options.holdSubmitMs
             : arg == "--hold-config" ? options.holdConfigMs
                                      : options.holdLedgerMs) = *ms;
        } else if (arg == "--expire-days") {
            // Read as a decimal rather than an integer, so part of a day can be given, such as 0.5
            // for twelve hours. Ten years of 365 days is the most accepted.
            const auto days = QivNS::ParseDecimal(value);
            if (!days || *days < 0 || *days > 3650) return fail("--expire-days needs a number of days from 0 to 3650");
            options.expireDays = *days;
        } else if (arg == "--flag-awards-per-day") {
            // Zero is accepted; only negative numbers and text that doesn't parse are refused.
            const auto awards = QivNS::ParseInteger(value);
            if (!awards || *awards < 0) return fail("--flag-awards-per-day needs a number of 0 or more");
            options.awardsPerDay = *awards;
        } else if (arg == "--flag-requests-per-hour") {
            const auto count = QivNS::ParseInteger(value);
            if (!count || *count < 0) return fail("--flag-requests-per-hour needs a number of 0 or more");
            options.requestsPerHour = *count;
        } else if (arg == "--shortest-video" || arg == "--refuse-above") {
            const auto number = QivNS::ParseDecimal(value);
            // The two options differ only in their lower limit: a video must last at least one
            // second, while a factor may be 0, which the usage text gives as never refusing. The
            // upper limit of 86400 applies to both.
            const bool video = arg == "--shortest-video";
            if (!number || *number < (video ? 1 : 0) || *number > 86400)
                return fail(arg + (video ? " needs seconds from 1 to 86400" : " needs a factor of 0 or more"));
            (video ? options.shortestVideoSeconds : options.refuseFactor) = *number;
        } else if (arg == "--connections-per-client") {
            const auto count = QivNS::ParseInteger(value);
            // Zero is refused here, unlike for the flag limits, since it would leave a client no
            // connection at all.
            if (!count || *count < 1 || *count > 100000)
                return fail("--connections-per-client needs a number from 1 to 100000");
            options.connectionsPerClient = *count;
        } else if (arg == "--trusted-proxy") {
            // Written as the server writes a peer's address, so that the two compare as text.
            unsigned char bytes[sizeof(in6_addr)];
            char text[INET6_ADDRSTRLEN] = {};
            // A colon occurs in every IPv6 address and in no IPv4 one, so it decides how the text
            // is read. The byte buffer is sized for the larger IPv6 form and holds either.
            const int family = value.find(':') == std::string::npos ? AF_INET : AF_INET6;
            // Parsing and writing back gives one spelling for one address: upper-case hex digits
            // become lower-case and a long run of zero groups is shortened. Host names fail here,
            // as nothing is looked up.
            if (inet_pton(family, value.c_str(), bytes) != 1 || !inet_ntop(family, bytes, text, sizeof text))
                return fail("--trusted-proxy needs an IPv4 or IPv6 address");
            options.trustedProxy = text;
        } else if (arg == "--operators") {
            options.operatorsFile = value;
        } else if (arg == "--payout-reference") {
            options.payoutReference = value;
        } else if (arg == "--economy-binary") {
            options.economyBinary = value;
        } else if (arg == "--projection-players" || arg == "--projection-threads" ||
                   arg == "--projection-seconds") {
            const auto count = QivNS::ParseInteger(value);
            // The limit is chosen once and used for both the check and the message, so 65 threads
            // are answered with "needs a number from 1 to 64".
            const int most = arg == "--projection-players"   ? 1000000
                             : arg == "--projection-threads" ? 64
                                                             : 86400;
            if (!count || *count < 1 || *count > most)
                return fail(arg + " needs a number from 1 to " + std::to_string(most));
            (arg == "--projection-players"   ? options.projectionPlayers
             : arg == "--projection-threads" ? options.projectionThreads
                                             : options.projectionSeconds) = *count;
        } else if (arg == "--projection-memory-mb") {
            // Zero passes because it means no limit on the projection's memory; a negative number
            // is refused.
            const auto mb = QivNS::ParseInteger(value);
            if (!mb || *mb < 0) return fail("--projection-memory-mb needs a number of 0 or more");
            options.projectionMemoryMb = *mb;
        } else {
            // --btc-price is the one listed option without a branch of its own, so it arrives
            // here. A price of 0 is refused along with negative ones.
            const auto price = QivNS::ParseDecimal(value);
            if (!price || *price <= 0) return fail("--btc-price needs a positive number");
            options.btcPriceUsd = *price;
        }
    }
    // Done after the loop so that it judges the --db that finally counts, and before the
    // --set-state return so that it covers that mode too. Only PostgreSQL URIs are parsed; a file
    // name is not.
    if (SqlDatabase::IsPostgres(options.dbFile) && uriHoldsPassword(options.dbFile))
        return fail("the --db URI holds a password; put it in PGPASSWORD or a pass file (PGPASSFILE, ~/.pgpass) "
                    "instead, which keeps it out of the process list");
    // Used twice: a reference is refused whenever no approval is being made, including on a normal
    // server start, and below an approval is refused without one.
    const bool approving = options.setState && options.setState->second == "approved";
    if (!approving && !options.payoutReference.empty())
        return fail("--payout-reference goes only with --set-state ID approved");
    if (options.setState) {
        // The change must reach a database that outlasts this process, so neither a missing --db
        // nor an in-memory one will do.
        if (options.dbFile.empty() || options.dbFile == ":memory:")
            return fail("--set-state needs the --db file of the server");
        // Paid is approved with a payout reference, as the console records an approval.
        if (approving && (options.payoutReference.empty() || options.payoutReference.size() > 500))
            return fail("--set-state approved needs --payout-reference REF (at most 500 bytes), as an approval in "
                        "the console does");
        // Leaves before the checks for serving, so setting a state needs no port, key or
        // configuration file.
        return options;
    }
    if (!portGiven) return fail("--port is required (0 picks a free port)");
    // Counts bytes, not characters: sixteen letters with a two-byte UTF-8 one among them make 17
    // and are refused. The message spells out 16, so it has to follow any change of keyLength.
    if (options.key.size() != QivNS::QivCipher::keyLength)
        return fail("the key must be exactly 16 bytes (ASCII characters), in --key or BRIXEL_REWARD_KEY");
    // An in-memory store loses the ledger at every restart, so it is never what a missing option means.
    if (options.dbFile.empty())
        return fail("--db is required: an SQLite file, a postgresql:// URI, or :memory: for a store that is lost "
                    "when the server stops");
    // Reached with an empty path when --config was given an empty value, or when no shipped path
    // was found and none was given.
    if (options.configFile.empty()) return fail("--config is required");
    // Tests only the default path, to explain where the shipped document is expected. A file named
    // with --config isn't opened here; the RewardServer constructor throws if it can't be used.
    if (!options.configGiven && ::access(options.configFile.c_str(), R_OK) != 0)
        return fail("no shipped configuration at " + options.configFile + " (installed under share/brixel/ beside "
                    "the server's bin/); give --config FILE");
    // No token: no console. A short or repetitive one is refused rather than served.
    if (options.adminPort && !options.adminToken.empty() && !ConsoleAuth::StrongEnough(options.adminToken))
        return fail("BRIXEL_ADMIN_TOKEN must be at least 32 characters, at least 8 of them different "
                    "(openssl rand -hex 32 makes one)");
    // An empty token passes, as the metrics token is optional. Like the console's token, it is
    // checked only with --admin-port, because /metrics is served on that port.
    if (options.adminPort && !options.metricsToken.empty() && !ConsoleAuth::StrongEnough(options.metricsToken))
        return fail("BRIXEL_METRICS_TOKEN must be at least 32 characters, at least 8 of them different "
                    "(openssl rand -hex 32 makes one)");
    return options;
}

}  // namespace rewardserver
