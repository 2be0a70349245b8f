// Balances and counters kept in the module store.
#include "reward/store/QivAchievementManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace QivNS {

// Keeps balances, counters and review ids in the module store, and promised credits in _pending
// until they are paid. Each currency has two balances, the whole amount and the part of it that
// came from random credits; paying and subtracting keep the two in step. Deducting and refunding a
// review are guarded by two stored id lists, one of ids held and one of ids settled. ActiveDay and
// Save flush the store; the other writes leave that to the caller.
QivAchievementManager::QivAchievementManager(QivStore& store) : _store(store) { IncOpenTimes(); }

QivKeyText QivAchievementManager::currencyName(std::string_view base, std::string_view currency) {
    // The braced return builds the text directly in the caller's object. QivKeyText cannot be
    // copied or moved, because its view points into itself.
    return {base, "_", currency};
}

QivAchievementManager::CurrencyKeys QivAchievementManager::keysOf(std::string_view currency) const {
    // The first byte tells most currency names apart without a library call.
    for (const auto& [name, keys] : _currencyKeys)
        if (name.size() == currency.size() && (currency.empty() || (name.front() == currency.front() && name == currency)))
            return keys;
    // First use of this currency: "coin" gives the keys of "cash_amount_coin" and
    // "rand_cash_amount_coin". Later calls find them in the list above.
    const CurrencyKeys keys{_store.KeyOf(currencyName(CASH_AMOUNT, currency)),
                            _store.KeyOf(currencyName(RAND_CASH_AMOUNT, currency))};
    _currencyKeys.emplace_back(std::string(currency), keys);
    // Returned by value, so a caller's keys stay usable when a later currency makes the vector
    // reallocate.
    return keys;
}

double QivAchievementManager::GetCash(std::string_view currency) const {
    return _store.GetDouble(keysOf(currency).cash, 0);
}

double QivAchievementManager::GetRandCash(std::string_view currency) const {
    return _store.GetDouble(keysOf(currency).randCash, 0);
}

// A random credit counts in both balances. With 10 in total and 2 of it random, adding 5 as Rand
// gives 15 and 7, while adding it as Fixed gives 15 and 2.
QivAchievementManager& QivAchievementManager::AddCashWithType(CoinRuleType coinRuleType, std::string_view currency,
                                                              double value) {
    const CurrencyKeys keys = keysOf(currency);
    _store.AddDouble(keys.cash, value);
    if (coinRuleType == CoinRuleType::Rand) _store.AddDouble(keys.randCash, value);
    // The balances for the line are read only when it is written: batch runs mute the log.
    if (!engine::Log::muted())
        _log.line("adding cash type:", static_cast<int>(coinRuleType), " total add:", value,
                  " now:", GetCash(currency), " rand add:", GetRandCash(currency));
    return *this;
}

QivAchievementManager& QivAchievementManager::AddCash(const CanShowResult& result) {
    return AddCashWithType(result.coinRuleType, result.currency, result.value);
}

// The random part is used up first and stops at zero: 10 with 3 random, less 5, leaves 5 and 0.
// The whole balance has no such floor.
void QivAchievementManager::SubCash(std::string_view currency, double cash) {
    const CurrencyKeys keys = keysOf(currency);
    _store.SetDouble(keys.cash, GetCash(currency) - cash);
    _store.SetDouble(keys.randCash, std::max(0.0, GetRandCash(currency) - cash));
    if (!engine::Log::muted())
        _log.line("subing cash  add:", cash, " total  now:", GetCash(currency),
                  " rand now:", GetRandCash(currency));
}

std::int64_t QivAchievementManager::PromiseCash(const CanShowResult& result) {
    if (!result.canShow || result.value == 0) return 0;
    return _pending.Add(result.currency, result.coinRuleType, result.value);
}

// Take removes the credit before it is paid, so a second call with the same id finds nothing and
// returns false.
bool QivAchievementManager::PayPromised(std::int64_t id) {
    const auto taken = _pending.Take(id);
    for (const auto& credit : taken) AddCashWithType(credit.coinRuleType, credit.currency, credit.value);
    return !taken.empty();
}

// Takes everything pending, whichever run promised it, so it belongs before the first PromiseCash
// of a run.
int QivAchievementManager::PayAllPromised() {
    const auto taken = _pending.TakeAll();
    for (const auto& credit : taken) AddCashWithType(credit.coinRuleType, credit.currency, credit.value);
    if (!taken.empty()) _log.line("paid ", taken.size(), " credits promised before the last run ended");
    return static_cast<int>(taken.size());
}

// Pending amounts are not part of GetCash until they are paid.
double QivAchievementManager::GetPendingCash(std::string_view currency) const { return _pending.Sum(currency); }

double QivAchievementManager::GetPendingRandCash(std::string_view currency) const { return _pending.Sum(currency, true); }

// Pending credits are left alone, so one promised before the clearing still raises the balance
// when it is paid.
void QivAchievementManager::ClearCash(std::string_view currency) {
    const CurrencyKeys keys = keysOf(currency);
    _store.SetDouble(keys.cash, 0);
    _store.SetDouble(keys.randCash, 0);
}

void QivAchievementManager::IncOpenTimes() { _store.AddInt(_openTimes, 1); }
int QivAchievementManager::GetOpenTimes() const { return _store.GetInt(_openTimes, 0); }
void QivAchievementManager::IncShowAdNumber() { _store.AddInt(_showAdNumber, 1); }
int QivAchievementManager::GetShowAdNumber() const { return _store.GetInt(_showAdNumber, 0); }
// Overwrites the stored level without comparing, so a lower number lowers it.
void QivAchievementManager::SetLevel(int level) { _store.SetInt(CP_LEVEL, level); }
int QivAchievementManager::GetLevel() const { return _store.GetInt(CP_LEVEL, 0); }
void QivAchievementManager::SetTollgate(int tollgate) { _store.SetInt(CP_TOLLGATE, tollgate); }
int QivAchievementManager::GetTollgate() const { return _store.GetInt(CP_TOLLGATE, 0); }
int QivAchievementManager::GetActiveDay() const { return _store.GetInt(ACTIVE_DAY, 0); }

// Appends without looking for a duplicate; DeductAcceptedReview tests both lists before it calls
// this. Two saves give ",a1,b2".
void QivAchievementManager::SaveReviewID(std::string_view reviewID) {
    _store.SetString(REVIEW_ID, _store.GetString(REVIEW_ID, "") + "," + std::string(reviewID));
}

namespace {

// Id lists are "," + id per entry; only whole entries match.
bool listsId(std::string_view list, std::string_view id) {
    // An empty id would be found at position 0 with an end of 0, and the loop would never advance.
    if (id.empty()) return false;
    size_t at = 0;
    while ((at = list.find(id, at)) != std::string_view::npos) {
        // Looking for "12" in ",312,12" first hits inside "312", where the character before is
        // '3', and is turned down. The search goes on behind it and accepts the last entry, which
        // follows a comma and ends the list.
        const bool starts = at > 0 && list[at - 1] == ',';
        const size_t end = at + id.size();
        if (starts && (end == list.size() || list[end] == ',')) return true;
        at = end;
    }
    return false;
}

}  // namespace

bool QivAchievementManager::HoldsReviewID(std::string_view reviewID) const {
    return listsId(_store.GetString(REVIEW_ID, ""), reviewID);
}

bool QivAchievementManager::IsSettledReviewID(std::string_view reviewID) const {
    return listsId(_store.GetString(SETTLED_REVIEW_ID, ""), reviewID);
}

bool QivAchievementManager::DeductAcceptedReview(std::string_view reviewID, std::string_view currency, double value) {
    if (HoldsReviewID(reviewID) || IsSettledReviewID(reviewID)) return false;
    SubCash(currency, value);
    SaveReviewID(reviewID);
    return true;
}

bool QivAchievementManager::RefundReview(std::string_view reviewID, std::string_view currency, double value) {
    if (IsSettledReviewID(reviewID)) return false;
    // Written before the held test, so the id counts as settled even when there is nothing to give
    // back.
    _store.SetString(SETTLED_REVIEW_ID, _store.GetString(SETTLED_REVIEW_ID, "") + "," + std::string(reviewID));
    // The id stays in the held list after a refund; the settled list is what stops a second one.
    if (!HoldsReviewID(reviewID)) return false;
    // The random part is not restored: how much of the deduction came from it is not known.
    AddCashWithType(CoinRuleType::Fixed, currency, value);
    return true;
}

// Counts distinct days of use, not days elapsed: calls on Monday, Monday and Thursday leave 1, 1
// and 2. The first call sets 1 whatever the last date says. A repeated date returns early, without
// a write or a save.
void QivAchievementManager::ActiveDay(std::string_view date) {
    if (_store.GetInt(ACTIVE_DAY, 0) == 0) {
        _store.SetInt(ACTIVE_DAY, 1);
    } else if (date == _store.GetString(LAST_DATE, "0000-00-00")) {
        return;
    } else {
        _log.line("date has updated and reset some achieve");
        _store.AddInt(ACTIVE_DAY, 1);
    }
    _store.SetString(LAST_DATE, date);
    _store.Save();
}

void QivAchievementManager::OnServerTime(std::int64_t seconds) {
    serverTimestamp = seconds;
    // Flooring Unix seconds to days gives the UTC date, so the day changes at UTC midnight: 86399
    // is still the first day, 86400 the second.
    const std::chrono::year_month_day day{
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    ActiveDay(date);
}

// Leaves serverTimestamp and the day counter as they were.
void QivAchievementManager::OnServerTimeError(long code, std::string_view message) {
    _log.line("cal timestamp error ", code, " ", message);
}

std::map<std::string, std::string> QivAchievementManager::GetAllAchievement() const { return _store.GetAll(); }

void QivAchievementManager::Save() { _store.Save(); }

}  // namespace QivNS
