// The book as JSON text under one preference key; an unreadable text is kept aside, never overwritten.
#include "reward/sdk/QivRedeemBook.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace QivNS {
namespace {

using nlohmann::json;
using State = QivRedeemRequest::State;

// These names are the stored form of a state: entryOf writes them through StateText and requestOf
// reads them back through stateOf. Renaming one makes load leave out the entries saved under the
// old name, and a state without a row here would be saved as "sending".
constexpr std::pair<State, const char*> kStates[] = {{State::sending, "sending"},
                                                     {State::waiting, "waiting"},
                                                     {State::accepted, "accepted"},
                                                     {State::refused, "refused"},
                                                     {State::refunded, "refunded"}};

std::optional<State> stateOf(const std::string& text) {
    for (const auto& [state, name] : kStates)
        if (text == name) return state;
    return std::nullopt;
}

std::string text(const json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

// A missing, non-numeric or non-finite member reads as 0; an itemValue stored as the string "5"
// therefore gives 0, not 5.
double number(const json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : 0;
}

bool flag(const json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// Only the id and the state are required. An entry without "state" gives "" from text(), which
// matches no name in kStates, so it is rejected; the other members fall back to "", 0 or false.
std::optional<QivRedeemRequest> requestOf(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    QivRedeemRequest request;
    request.requestId = text(entry, "requestId");
    const auto state = stateOf(text(entry, "state"));
    if (request.requestId.empty() || !state) return std::nullopt;
    request.state = *state;
    request.tag = text(entry, "tag");
    request.currency = text(entry, "currency");
    request.itemName = text(entry, "itemName");
    request.itemValue = number(entry, "itemValue");
    request.email = text(entry, "email");
    request.account = text(entry, "account");
    request.reviewId = text(entry, "reviewId");
    request.credited = flag(entry, "credited");
    request.released = flag(entry, "released");
    request.withdrawOwed = flag(entry, "withdrawOwed");
    if (const auto credit = entry.find("credit"); credit != entry.end() && credit->is_object())
        request.credit = QivRedeemCredit{text(*credit, "currency"), number(*credit, "value"),
                                         static_cast<CoinRuleType>(static_cast<int>(number(*credit, "type")))};
    return request;
}

json entryOf(const QivRedeemRequest& request) {
    json entry = {{"requestId", request.requestId}, {"tag", request.tag},
                  {"currency", request.currency},   {"itemName", request.itemName},
                  {"itemValue", request.itemValue}, {"email", request.email},
                  {"account", request.account},     {"state", QivRedeemBook::StateText(request.state)},
                  {"reviewId", request.reviewId},   {"credited", request.credited},
                  {"released", request.released},   {"withdrawOwed", request.withdrawOwed}};
    // The key is written only when there is a credit, so after a reload an absent credit is still
    // an empty optional and not a credit of 0.
    if (request.credit)
        entry["credit"] = {{"currency", request.credit->currency},
                           {"value", request.credit->value},
                           {"type", static_cast<int>(request.credit->coinRuleType)}};
    return entry;
}

}  // namespace

// Loading waits for the constructor body because load fills _requests and writes to _log, and both
// must be built first.
QivRedeemBook::QivRedeemBook(engine::PreferenceStore& prefs) : _prefs(prefs) { load(); }

std::string QivRedeemBook::StateText(State state) {
    for (const auto& [known, name] : kStates)
        if (known == state) return name;
    return "sending";
}

std::string QivRedeemBook::NewRequestId() {
    std::random_device entropy;
    std::string id;
    for (int part = 0; part < 4; ++part) {
        // Eight digits and the closing null. %08x pads with zeros, so a draw of 0x2a becomes
        // "0000002a" and four parts always make 32 characters.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(entropy()));
        id += hex;
    }
    return id;
}

void QivRedeemBook::load() {
    if (!_prefs.hasKey(kKey)) return;
    const std::string stored = _prefs.getString(kKey);
    // With exceptions switched off, broken text yields a discarded value; that is no array either,
    // so it takes the same branch as valid JSON of the wrong kind.
    const json entries = json::parse(stored, nullptr, false);
    if (!entries.is_array()) {
        // The book stays empty after this return and the next save replaces the text under kKey,
        // so the raw text has to be copied to the second key first.
        const std::string aside = std::string(kKey) + "_unreadable";
        _log.line("unreadable redeem requests kept under ", aside, ": ", stored.substr(0, 200));
        _prefs.setString(aside, stored);
        return;
    }
    for (const json& entry : entries) {
        // Entries are judged one by one, so a damaged one does not cost the readable ones beside
        // it.
        if (auto request = requestOf(entry)) _requests.push_back(std::move(*request));
        else _log.line("unreadable redeem request left out: ", entry.dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

void QivRedeemBook::save() {
    json entries = json::array();
    for (const QivRedeemRequest& request : _requests) entries.push_back(entryOf(request));
    // The replace handler turns invalid UTF-8 in a name or an email into a replacement character;
    // the default handler would throw and the book would not be stored.
    _prefs.setString(kKey, entries.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The pointer leads into _requests and may dangle after a Put that appends or after a Remove.
// Callers that go on to change the request copy it first, as the tracker does.
const QivRedeemRequest* QivRedeemBook::Find(std::string_view requestId) const {
    for (const QivRedeemRequest& request : _requests)
        if (request.requestId == requestId) return &request;
    return nullptr;
}

void QivRedeemBook::Put(const QivRedeemRequest& request) {
    bool replaced = false;
    // A known request is overwritten in place, so the book keeps the order in which requests were
    // first put.
    for (QivRedeemRequest& known : _requests)
        if (known.requestId == request.requestId) {
            known = request;
            replaced = true;
        }
    if (!replaced) _requests.push_back(request);
    save();
}

void QivRedeemBook::Remove(std::string_view requestId) {
    // The id is compared while erase_if moves entries, so the view must not point at an id held
    // inside the book itself.
    std::erase_if(_requests, [requestId](const QivRedeemRequest& request) { return request.requestId == requestId; });
    save();
}

}  // namespace QivNS
