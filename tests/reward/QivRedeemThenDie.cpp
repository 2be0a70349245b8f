// Test helper: on the device folder given, starts the module, redeems PayPal tier 0 and dies by SIGKILL the
// moment the accepted answer has been handled, as an app killed right then would.
#include <csignal>
#include <cstdio>

#include "QivAppRun.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qiv_redeem_then_die DEVICE_FOLDER SERVER_HOST\n");
        return 2;
    }
    engine::Log::setQuiet(true);
    testing_support::QivAppRun run(argv[1], argv[2]);
    if (!run.start().finished || QivNS::QivApi::GetQivStatus() != QivNS::QivStatus::QIV_OPEN) return 3;
    const auto item = QivNS::QivApi::GetQivItemByIndex("PayPal", 0);
    if (!item) return 3;
    bool failed = false;
    QivNS::QivApi::SendReviewByItem(
        "player@example.com", "paypal-account", *item,
        [](const std::string& reviewId, std::int64_t) {
            std::printf("accepted %s\n", reviewId.c_str());
            std::fflush(stdout);
            std::raise(SIGKILL);
        },
        [&failed](long code, const std::string& message) {
            std::fprintf(stderr, "redeem failed %ld %s\n", code, message.c_str());
            failed = true;
        });
    run.runUntil([&failed] { return failed; });
    return 4;
}
