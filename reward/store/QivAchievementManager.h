// Balances of every currency and the counters that redeem conditions test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "reward/rules/CanShowResult.h"
#include "reward/store/QivPendingCredits.h"
#include "reward/store/QivStore.h"

namespace QivNS {

class QivAchievementManager {
public:
    static constexpr std::string_view ACTIVE_DAY = "active_day";
    static constexpr std::string_view LAST_DATE = "last_date";
    static constexpr std::string_view CASH_AMOUNT = "cash_amount";
    static constexpr std::string_view RAND_CASH_AMOUNT = "rand_cash_amount";
    static constexpr std::string_view SHOW_AD_NUMBER = "show_ad_number";
    static constexpr std::string_view REVIEW_ID = "review_ids";
    static constexpr std::string_view CP_LEVEL = "cp_level";
    static constexpr std::string_view CP_TOLLGATE = "cp_tollgate";
    static constexpr std::string_view OPEN_TIMES = "open_times";
    // Review ids the module has closed: refunded, or rejected before it ever deducted them.
    static constexpr std::string_view SETTLED_REVIEW_ID = "settled_review_ids";

    // Counts one module start.
    explicit QivAchievementManager(QivStore& store);

    std::int64_t startTimestamp = 0;
    std::int64_t serverTimestamp = 0;

    double GetCash(std::string_view currency) const;
    double GetRandCash(std::string_view currency) const;
    QivAchievementManager& AddCashWithType(CoinRuleType coinRuleType, std::string_view currency, double value);
    QivAchievementManager& AddCash(const CanShowResult& result);
    void SubCash(std::string_view currency, double cash);

    // A credit promised to the player and paid later (its coins are still flying): stored as pending now, paid
    // into the balance by PayPromised in one write. Answers its id; 0 for an offer that pays nothing.
    std::int64_t PromiseCash(const CanShowResult& result);
    // False when the credit is not pending (already paid).
    bool PayPromised(std::int64_t id);
    // Pays every credit still pending (from a run that ended before its coins landed); answers how many.
    int PayAllPromised();
    double GetPendingCash(std::string_view currency) const;
    double GetPendingRandCash(std::string_view currency) const;
    void ClearCash(std::string_view currency);

    void IncOpenTimes();
    int GetOpenTimes() const;
    void IncShowAdNumber();
    int GetShowAdNumber() const;
    void SetLevel(int level);
    int GetLevel() const;
    void SetTollgate(int tollgate);
    int GetTollgate() const;
    int GetActiveDay() const;
    void SaveReviewID(std::string_view reviewID);
    bool HoldsReviewID(std::string_view reviewID) const;
    bool IsSettledReviewID(std::string_view reviewID) const;

    // Each review id lowers a balance at most once, whichever answer (redeem or settle) brings it first.
    // False when the id was already held or settled.
    bool DeductAcceptedReview(std::string_view reviewID, std::string_view currency, double value);
    // A rejected or expired request: gives back what was deducted for it, once. False when nothing was given
    // back (already settled, or never deducted; the id is then remembered so a late answer cannot deduct it).
    bool RefundReview(std::string_view reviewID, std::string_view currency, double value);

    // Server date "yyyy-MM-dd" of this start.
    void ActiveDay(std::string_view date);
    // Answers of the server-time request made at module start.
    void OnServerTime(std::int64_t seconds);
    void OnServerTimeError(long code, std::string_view message);

    std::map<std::string, std::string> GetAllAchievement() const;
    void Save();

private:
    static QivKeyText currencyName(std::string_view base, std::string_view currency);

    // The store keys of a currency's two balances, found once per currency: every offer reads them.
    struct CurrencyKeys {
        QivStore::Key cash, randCash;
    };
    CurrencyKeys keysOf(std::string_view currency) const;

    QivStore& _store;
    // A handful of currencies: searched in order.
    mutable std::vector<std::pair<std::string, CurrencyKeys>> _currencyKeys;
    QivStore::Key _openTimes = _store.KeyOf(OPEN_TIMES);
    QivStore::Key _showAdNumber = _store.KeyOf(SHOW_AD_NUMBER);
    QivPendingCredits _pending{_store};
    engine::Logger _log{"QivAchievementManager"};
};

}  // namespace QivNS
