// A promised credit is one short row in a slot that later credits reuse: promising or paying it rewrites one
// small value in place, so with many coins in flight a frame still writes about one database page for it. (Rows
// that come and go, or one text listing them all, make the database split, merge and reallocate pages.)
#include "reward/store/QivPendingCredits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace QivNS {
namespace {

// Keeps promised credits in _held and mirrors each one in a numbered slot of the store, so they
// outlast the run. The constructor reads the slots back and then takes over the older JSON list.
// Add writes a credit into the first free slot; Take and TakeAll blank the slot and hand the
// credit to the caller, who pays it. _slotInUse is indexed by slot number and has to agree with
// _held, or a new credit would overwrite a pending one.
std::string slotKey(std::size_t slot) { return std::string(QivPendingCredits::PENDING_CREDIT) + std::to_string(slot); }

// Credit 7 of 2.5 random "coin" becomes "7 coin 1 2.5". readCredit splits at blanks, so a currency
// name must be nonempty and contain none.
std::string creditText(const QivPendingCredits::Credit& credit) {
    char value[32];
    const auto end = std::to_chars(value, value + sizeof value, credit.value).ptr;
    const char* rand = credit.coinRuleType == CoinRuleType::Rand ? " 1 " : " 0 ";
    return std::to_string(credit.id) + " " + credit.currency + rand + std::string(value, end);
}

std::optional<QivPendingCredits::Credit> readCredit(const std::string& text) {
    std::istringstream in(text);
    QivPendingCredits::Credit credit;
    int rand = -1;
    std::string value, rest;
    // Exactly four fields are accepted; a fifth word makes the row unreadable.
    if (!(in >> credit.id >> credit.currency >> rand >> value) || (in >> rest) || credit.id <= 0 ||
        (rand != 0 && rand != 1))
        return std::nullopt;
    // The amount is read with from_chars, which ignores the locale and matches how creditText
    // wrote it.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), credit.value);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(credit.value)) return std::nullopt;
    credit.coinRuleType = rand ? CoinRuleType::Rand : CoinRuleType::Fixed;
    return credit;
}

}  // namespace

QivPendingCredits::QivPendingCredits(QivStore& store) : _store(store) {
    for (const auto& [name, text] : _store.GetUnlisted(PENDING_CREDIT)) {
        std::size_t slot = 0;
        const std::string_view digits = std::string_view(name).substr(PENDING_CREDIT.size());
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
        // The upper bound keeps a stray key with a huge number from growing _slotInUse to that
        // size.
        if (error != std::errc() || end != digits.data() + digits.size() || slot > 100000) {
            _log.line("ignoring the stray key ", name);
            continue;
        }
        // Only ever grows, as rows need not come in slot order. Rows 0 and 2 alone give three
        // flags, with slot 1 free.
        if (slot >= _slotInUse.size()) _slotInUse.resize(slot + 1, false);
        // An empty row is a released slot, already marked free by the resize.
        if (text.empty()) continue;
        const auto credit = readCredit(text);
        if (!credit) {
            _log.line("unreadable pending credit under ", name, ", dropped: ", text.substr(0, 80));
            // Blanked so that the slot can be used again and the next start does not report the
            // same row.
            _store.SetUnlisted(slotKey(slot), "");
            continue;
        }
        _slotInUse[slot] = true;
        _held.push_back({*credit, slot});
        // New ids continue above the highest one still pending, so they cannot collide with a
        // credit read back here.
        _lastId = std::max(_lastId, credit->id);
    }
    // Slots are reused, so their order says nothing about age; sorting by id restores the order of
    // promising.
    std::sort(_held.begin(), _held.end(), [](const Held& a, const Held& b) { return a.credit.id < b.credit.id; });
    // Comes last because it calls Add, which needs _lastId and the slot flags complete.
    adoptOldList();
}

void QivPendingCredits::adoptOldList() {
    const std::string text = _store.GetString(PENDING_CREDITS, "");
    if (text.empty()) return;
    // With exceptions off, broken text gives a discarded value, which is not an array and so
    // counts as an empty list below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) _log.line("unreadable pending credits, ignored: ", text.substr(0, 80));
    for (const auto& entry : list.is_array() ? list : nlohmann::json::array()) {
        // One malformed entry is passed over and the rest are still adopted.
        if (!entry.is_object() || !entry.contains("currency") || !entry["currency"].is_string() ||
            !entry.contains("value") || !entry["value"].is_number() || !std::isfinite(entry["value"].get<double>()))
            continue;
        Add(entry["currency"].get<std::string>(), entry.value("rand", false) ? CoinRuleType::Rand : CoinRuleType::Fixed,
            entry["value"].get<double>());
    }
    // Left empty, not deleted: the module's registry lists it, and a damaged save is judged by the registry.
    _store.SetString(PENDING_CREDITS, "");
}

std::size_t QivPendingCredits::freeSlot() {
    const auto free = std::find(_slotInUse.begin(), _slotInUse.end(), false);
    // Computed before push_back, which may invalidate the iterator. With no free slot it equals
    // the old size, the index of the flag about to be added.
    const std::size_t slot = static_cast<std::size_t>(free - _slotInUse.begin());
    if (free == _slotInUse.end()) _slotInUse.push_back(true);
    else *free = true;
    return slot;
}

void QivPendingCredits::release(std::size_t slot) {
    _slotInUse[slot] = false;
    _store.SetUnlisted(slotKey(slot), "");
}

std::int64_t QivPendingCredits::Add(std::string_view currency, CoinRuleType coinRuleType, double value) {
    // Only a random credit counts towards the random part once paid, as AddCashWithType does.
    const CoinRuleType type = coinRuleType == CoinRuleType::Rand ? CoinRuleType::Rand : CoinRuleType::Fixed;
    // Braces evaluate from left to right, so the id is drawn before the slot. Ids are unique among
    // held credits, not across runs, since _lastId is rebuilt from what is still pending.
    const Held held{{++_lastId, std::string(currency), type, value}, freeSlot()};
    _store.SetUnlisted(slotKey(held.slot), creditText(held.credit));
    _held.push_back(held);
    _log.line("pending ", held.credit.id, ": ", currency, " ", value);
    return held.credit.id;
}

std::vector<QivPendingCredits::Credit> QivPendingCredits::Take(std::int64_t id) {
    const auto at = std::find_if(_held.begin(), _held.end(), [id](const Held& held) { return held.credit.id == id; });
    if (at == _held.end()) return {};
    // Copied out before erase, which invalidates the iterator.
    std::vector<Credit> taken{at->credit};
    release(at->slot);
    _held.erase(at);
    return taken;
}

std::vector<QivPendingCredits::Credit> QivPendingCredits::TakeAll() {
    std::vector<Credit> taken;
    // release touches the flags and the store but not _held, so the loop may call it; the list is
    // cleared afterwards.
    for (const Held& held : _held) {
        taken.push_back(held.credit);
        release(held.slot);
    }
    _held.clear();
    return taken;
}

double QivPendingCredits::Sum(std::string_view currency, bool randOnly) const {
    double sum = 0;
    for (const Held& held : _held)
        if (held.credit.currency == currency && (!randOnly || held.credit.coinRuleType == CoinRuleType::Rand))
            sum += held.credit.value;
    return sum;
}

}  // namespace QivNS
