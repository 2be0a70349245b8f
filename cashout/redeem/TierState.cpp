// Tier keys come from PreferenceKey; dates are stored as "yyyy-MM-dd HH:mm:ss" of the network clock.
#include "cashout/redeem/TierState.h"

#include "cashout/PreferenceKey.h"
#include "cashout/TimestampNetwork.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/sdk/QivApi.h"

namespace Voltrel::CashOut {

namespace {

// Keeps one tier's redeem progress in the preference store under keys built from currency and
// index. Nothing is cached, so separate objects for the same tier see each other's writes at once.
// An absent key reads as no value, which callers can tell from a stored 0 or empty text. Leaving
// the queue runs from clearQueue through deleteRequest to releaseRequestId, which also hands the
// held request back to the reward module.
std::optional<engine::LocalTime> dateAt(const engine::PreferenceStore& prefs, const std::string& key) {
    if (!prefs.hasKey(key)) return std::nullopt;
    return engine::parseDateTime(prefs.getString(key));
}

}  // namespace

// The store is held by reference and must outlive this object.
TierState::TierState(engine::PreferenceStore& prefs, std::string currency, int index)
    : _prefs(prefs), _currency(std::move(currency)), _index(index) {}

std::optional<std::string> TierState::stamp() const {
    const std::string key = PreferenceKey::CountDownTimeleft(_currency, _index);
    if (!_prefs.hasKey(key)) return std::nullopt;
    return _prefs.getString(key);
}

void TierState::setStamp(std::string_view value) {
    _prefs.setString(PreferenceKey::CountDownTimeleft(_currency, _index), value);
}

void TierState::deleteStamp() { _prefs.deleteKey(PreferenceKey::CountDownTimeleft(_currency, _index)); }

bool TierState::stampIs(std::string_view marker) const {
    const auto value = stamp();
    return value && *value == marker;
}

bool TierState::hasDateStamp() const {
    const auto value = stamp();
    // The markers are one or two characters long, while a full date-time has 19, so the length
    // alone separates them.
    return value && value->size() > 3;
}

std::optional<engine::LocalTime> TierState::stampTime() const {
    if (!hasDateStamp()) return std::nullopt;
    return engine::parseDateTime(*stamp());
}

std::optional<int> TierState::request() const {
    const std::string key = PreferenceKey::CashOut(_currency, _index);
    if (!_prefs.hasKey(key)) return std::nullopt;
    return _prefs.getInt(key);
}

void TierState::setRequest(int value) { _prefs.setInt(PreferenceKey::CashOut(_currency, _index), value); }

// The request flag goes in any case; the result only tells whether releasing the id ended in the
// failure tip.
bool TierState::deleteRequest() {
    _prefs.deleteKey(PreferenceKey::CashOut(_currency, _index));
    return releaseRequestId();
}

std::optional<std::string> TierState::requestId() const {
    const std::string key = PreferenceKey::RequestId(_currency, _index);
    if (!_prefs.hasKey(key)) return std::nullopt;
    return _prefs.getString(key);
}

void TierState::setRequestId(std::string_view id) { _prefs.setString(PreferenceKey::RequestId(_currency, _index), id); }

void TierState::forgetRequestId() { _prefs.deleteKey(PreferenceKey::RequestId(_currency, _index)); }

// With no id held, neither the module nor the player hears anything, so repeated calls are
// harmless.
bool TierState::releaseRequestId() {
    const auto id = requestId();
    if (!id) return false;
    // The id is dropped before the module is asked, so the tier no longer holds it whichever way
    // ReleaseRedeem answers. The local copy stays valid for the call.
    forgetRequestId();
    if (!QivNS::QivApi::ReleaseRedeem(*id)) return false;
    RedeemTexts::Tip(RedeemTexts::kRequestFailed);
    return true;
}

std::optional<engine::LocalTime> TierState::queueStart() const {
    return dateAt(_prefs, PreferenceKey::OrderRequestTime(_currency, _index));
}

void TierState::setQueueStart(engine::LocalTime start) {
    _prefs.setString(PreferenceKey::OrderRequestTime(_currency, _index), engine::formatDateTime(start));
}

std::optional<int> TierState::queueCount() const {
    const std::string key = PreferenceKey::OrderRequestAdCount(_currency, _index);
    if (!_prefs.hasKey(key)) return std::nullopt;
    return _prefs.getInt(key);
}

void TierState::setQueueCount(int count) { _prefs.setInt(PreferenceKey::OrderRequestAdCount(_currency, _index), count); }

void TierState::clearQueue() {
    deleteStamp();
    _prefs.deleteKey(PreferenceKey::OrderRequestTime(_currency, _index));
    _prefs.deleteKey(PreferenceKey::OrderRequestAdCount(_currency, _index));
    // This can show the failure tip as a side effect, when the released request is reported as
    // such by the module; the returned flag is not used here.
    deleteRequest();
}

std::optional<engine::LocalTime> TierState::reviewTime() const {
    return dateAt(_prefs, PreferenceKey::ReviewTime(_currency, _index));
}

void TierState::setReviewTime(engine::LocalTime time) {
    _prefs.setString(PreferenceKey::ReviewTime(_currency, _index), engine::formatDateTime(time));
}

int TierState::videos(std::string_view stamp) {
    // The stamp text is part of the counter's key, so a phase with a new stamp counts separately
    // from the one before it.
    return QivNS::QivApi::GetInt(std::string(PreferenceKey::CashShowADKeys) + std::string(stamp), 0);
}

engine::LocalTime TierState::now() { return CashOutGame::TimestampNetwork::instance().getDataTimeNetwork(); }

}  // namespace Voltrel::CashOut
