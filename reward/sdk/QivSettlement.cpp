// Settling at every start repairs an accepted redeem whose answer or local write was lost.
#include "reward/sdk/QivSettlement.h"

#include "reward/sdk/QivDeviceFields.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

void QivSettlement::Settle() {
    const std::string body =
        DeviceFields(_sdk.initInfo).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _log.line("settle ", _sdk.SETTLE_URL(), " : ", body);
    _sdk.http().HttpPostJson(
        _sdk.SETTLE_URL(), body,
        [this](const std::string& text) {
            const auto answer = ParseSettleAnswer(text);
            if (!answer) {
                _log.line("unreadable settle answer: ", text);
                return;
            }
            if (answer->skipped > 0) _log.line("settle answer: ", answer->skipped, " unreadable entries left alone");
            QivAchievementManager& keeper = _sdk.achievementManager();
            const int changed = React(keeper, *answer, _log);
            keeper.Save();
            if (changed > 0)
                _sdk.UploadLog("qiv_settle", {{"changed", std::to_string(changed)},
                                              {"requests", std::to_string(answer->requests.size())}});
        },
        [this](long code, const std::string& message) { _log.line("settle failed ", code, " ", message); }, _alive);
}

int QivSettlement::React(QivAchievementManager& keeper, const QivSettleAnswer& answer, const engine::Logger& log) {
    int changed = 0;
    for (const QivReviewState& request : answer.requests) {
        if (request.closed()) {
            if (keeper.IsSettledReviewID(request.reviewId)) continue;
            ++changed;
            if (keeper.RefundReview(request.reviewId, request.itemCurrency, request.itemValue))
                log.line("refunded ", request.itemValue, " ", request.itemCurrency, " of closed review ",
                         request.reviewId);
        } else if (keeper.DeductAcceptedReview(request.reviewId, request.itemCurrency, request.itemValue)) {
            log.line("deducted ", request.itemValue, " ", request.itemCurrency, " of accepted review ",
                     request.reviewId, " whose answer never arrived");
            ++changed;
        }
    }
    return changed;
}

}  // namespace QivNS
