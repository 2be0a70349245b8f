// Facade over the one module instance.
#include "reward/sdk/QivApi.h"

#include "engine/core/Log.h"

namespace QivNS {
namespace {

// Each static call looks up the single QivSdk instance and hands the work to the part that owns
// the data: the achievement manager for balances and counters, the config for items, the callback
// manager for sending redeems and the redeem tracker for their state. No reward state is kept
// here. With no instance, a call returns a neutral value, runs its fail callback or does nothing.
// Item queries and collect offers also need the status QIV_OPEN, while balances and counters are
// passed through whatever the status is.
const engine::Logger& log() {
    static const engine::Logger logger{"QivApi"};
    return logger;
}

// Read afresh on each use and not cached, so a call follows whichever instance is current.
QivSdk* sdk() { return QivSdk::instance; }

// Gives the item queries one shared check. The pointer leads into the module's own config, so the
// callers return copies and never the pointer itself.
const QivConfig* openConfig() {
    QivSdk* module = sdk();
    if (!module || module->qivStatus != QivStatus::QIV_OPEN || !module->qivConfig) return nullptr;
    return &*module->qivConfig;
}

}  // namespace

// Without an instance, fail runs before this returns and success is dropped.
void QivApi::Init(InitInfo initInfo, QivSdk::OpenSuccess success, QivSdk::OpenFail fail) {
    if (QivSdk* module = sdk()) return module->Init(std::move(initInfo), std::move(success), std::move(fail));
    log().line("qiv:Init without a module instance");
    if (fail) fail("did not pass the rule");
}

QivStatus QivApi::GetQivStatus() { return sdk() ? sdk()->qivStatus : QivStatus::NOT_INIT; }

CanShowResult QivApi::ShowCollectWithEvent(const std::string& currency, const std::string& name) {
    // This also covers a missing instance, since GetQivStatus then gives NOT_INIT. That is why
    // sdk() can be dereferenced below without its own null check.
    if (GetQivStatus() != QivStatus::QIV_OPEN) return CanShowResult::Fail("qivsdk is not init");
    QivPopManager* pop = sdk()->popManager();
    if (!pop) return CanShowResult::Fail("qivPopManager is null");
    return pop->ShowCollectWithEvent(currency, name);
}

void QivApi::CollectCash(const CanShowResult& result) {
    QivSdk* module = sdk();
    if (!module) return;
    // A refused offer carries no currency; crediting it would only register a junk key.
    if (!result.canShow) {
        log().line("not collecting a refused offer: ", result.reason);
        return;
    }
    module->achievementManager().AddCash(result).Save();
}

std::int64_t QivApi::PromiseCash(const CanShowResult& result) {
    QivSdk* module = sdk();
    if (!module) return 0;
    if (!result.canShow) {
        log().line("not promising a refused offer: ", result.reason);
        return 0;
    }
    const std::int64_t id = module->achievementManager().PromiseCash(result);
    // The save is asked for before the id goes back, so the caller cannot start its animation
    // ahead of it.
    module->achievementManager().Save();
    return id;
}

void QivApi::PayPromised(std::int64_t id) {
    QivSdk* module = sdk();
    // Id 0 is what PromiseCash returns for a refused offer, so a caller may pass its result on
    // without checking it.
    if (!module || id == 0) return;
    // An id that the manager does not pay changes no balance here and asks for no save.
    if (module->achievementManager().PayPromised(id)) module->achievementManager().Save();
}

double QivApi::GetPendingCash(const std::string& currency) {
    return sdk() ? sdk()->achievementManager().GetPendingCash(currency) : 0;
}

void QivApi::AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, double value) {
    if (QivSdk* module = sdk()) module->achievementManager().AddCashWithType(coinRuleType, currency, value);
}

double QivApi::GetCash(const std::string& currency) {
    return sdk() ? sdk()->achievementManager().GetCash(currency) : 0;
}

// Nullopt means that the module is not open or the config has no list for this currency. A list
// that exists but is empty comes back as an empty vector.
std::optional<std::vector<QivItem>> QivApi::GetAllItems(const std::string& currency) {
    const QivConfig* config = openConfig();
    const std::vector<QivItem>* items = config ? config->GetAllItems(currency) : nullptr;
    if (!items) return std::nullopt;
    return *items;
}

std::optional<QivItem> QivApi::GetQivItemByIndex(const std::string& currency, size_t index) {
    const QivConfig* config = openConfig();
    const std::vector<QivItem>* items = config ? config->GetAllItems(currency) : nullptr;
    // With three items, index 2 is the last to pass and 3 gives nullopt. A negative number turned
    // into size_t becomes huge and fails here too.
    if (!items || index >= items->size()) return std::nullopt;
    return (*items)[index];
}

std::vector<std::string> QivApi::GetAllCurrency() {
    const QivConfig* config = openConfig();
    return config ? config->GetAllCurrency() : std::vector<std::string>{};
}

int QivApi::GetDayActive() { return sdk() ? sdk()->achievementManager().GetActiveDay() : 0; }

void QivApi::IncShowAdNumber() {
    if (QivSdk* module = sdk()) module->achievementManager().IncShowAdNumber();
}

int QivApi::GetShowAdNumber() { return sdk() ? sdk()->achievementManager().GetShowAdNumber() : 0; }

void QivApi::SetLevel(int level) {
    if (QivSdk* module = sdk()) module->achievementManager().SetLevel(level);
}

int QivApi::GetLevel() { return sdk() ? sdk()->achievementManager().GetLevel() : 0; }

void QivApi::SetTollgate(int tollgate) {
    if (QivSdk* module = sdk()) module->achievementManager().SetTollgate(tollgate);
}

int QivApi::GetTollgate() { return sdk() ? sdk()->achievementManager().GetTollgate() : 0; }

int QivApi::GetInt(const std::string& name, int defaultValue) {
    return sdk() ? sdk()->store().GetInt(name, defaultValue) : defaultValue;
}

void QivApi::AddInt(const std::string& name, int value) {
    // Without a module the addition is dropped, not kept for later.
    if (QivSdk* module = sdk()) module->store().AddInt(name, value);
}

std::string QivApi::SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                     QivCallbackManager::Success success, QivCallbackManager::Fail fail,
                                     const QivRedeemOptions& options) {
    QivSdk* module = sdk();
    if (!module) {
        // Code 0 marks the missing module, apart from the negative codes that QivCallbackManager
        // defines. Fail runs before the empty id is returned.
        if (fail) fail(0, "qivsdk is not init");
        return "";
    }
    return module->callbackManager().SendReviewByItem(email, account, item, std::move(success), std::move(fail),
                                                      options);
}

std::string QivApi::SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                            const std::string& currency, QivCallbackManager::Success success,
                                            QivCallbackManager::Fail fail, const QivRedeemOptions& options) {
    // The whole balance, read at this moment, becomes the item's value: a balance of 12.5 is sent
    // as an "AllAmount" item worth 12.5. From here on it follows the same path and refusals as any
    // other item.
    const QivItem item{currency, "AllAmount", GetCash(currency), {}};
    return SendReviewByItem(email, account, item, std::move(success), std::move(fail), options);
}

std::optional<QivRedeemRequest> QivApi::GetRedeemRequest(const std::string& requestId) {
    QivSdk* module = sdk();
    const QivRedeemRequest* request = module ? module->redeemTracker().book().Find(requestId) : nullptr;
    if (!request) return std::nullopt;
    // Copied out because Find points into the book, whose entries change as requests are answered
    // or removed.
    return *request;
}

std::vector<QivRedeemRequest> QivApi::GetRedeemRequests() {
    QivSdk* module = sdk();
    return module ? module->redeemTracker().book().All() : std::vector<QivRedeemRequest>{};
}

bool QivApi::HasUnansweredRedeem(const std::string& tag) {
    QivSdk* module = sdk();
    if (!module) return false;
    // Tags need not be unique: one answered and one unanswered request under the same tag give
    // true. An empty tag matches the requests sent without one.
    for (const QivRedeemRequest& request : module->redeemTracker().book().All())
        if (request.tag == tag && request.unanswered()) return true;
    return false;
}

bool QivApi::ReleaseRedeem(const std::string& requestId) {
    QivSdk* module = sdk();
    return module && module->redeemTracker().Release(requestId);
}

void QivApi::AddRedeemListener(std::weak_ptr<const void> owner, QivRedeemTracker::Listener listener) {
    // With no module the listener is not remembered, so it has to be added again once the instance
    // exists.
    if (QivSdk* module = sdk()) module->redeemTracker().AddListener(std::move(owner), std::move(listener));
}

void QivApi::GetTimestampFromNetwork(std::weak_ptr<const void> owner, QivSdk::TimeSuccess success,
                                     QivSdk::TimeFail fail) {
    QivSdk* module = sdk();
    if (!module) {
        if (fail) fail(0, "qivsdk is not init");
        return;
    }
    module->GetTimestampFromNetwork(std::move(owner), std::move(success), std::move(fail));
}

void QivApi::UploadLog(const std::string& eventName, const std::map<std::string, std::string>& parameters) {
    if (QivSdk* module = sdk()) module->UploadLog(eventName, parameters);
}

}  // namespace QivNS
