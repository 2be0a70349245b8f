// A SAX handler over nlohmann's parser: a stack of the objects and arrays it is inside, each member checked
// for its JSON type as it arrives and for presence when its object closes.
#include "reward/config/QivConfigReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "reward/store/QivNumberText.h"

namespace QivNS {
namespace {

using nlohmann::json;

// Integers and floats both arrive as Number, and binary as Null. No known member accepts Number,
// Null or a nested container of the other kind, so an amount must be quoted: "value": "5" can
// pass, "value": 5 is rejected.
enum class Json { Null, Boolean, Number, String, Object, Array };

// Array places and object places alternate on the stack. Skipped covers the whole subtree of an
// unknown or mistyped member, so that its closing brackets still have a frame to pop.
enum class Place { Root, Data, Currencies, Currency, Items, Item, Conditions, Condition, PopRules, PopRule, CashRule, Bands, Skipped };

// Any other text falls back to ad, and so does the empty string left by a mistyped member, though
// that document is rejected as well.
PickCondition pickCondition(const std::string& text) {
    if (text == "direct") return PickCondition::direct;
    if (text == "double") return PickCondition::doubleRule;
    if (text == "nopop") return PickCondition::nopop;
    return PickCondition::ad;
}

// Only these kinds have their "param" checked as an integer when the rule closes; a rule of
// another kind keeps whatever text it has.
bool isPacingKind(const std::string& name) {
    return name == "event_with_interval" || name == "event_with_cooldown" || name == "event_with_rate";
}

// Members an object of that place must have, in the order their absence is reported.
std::span<const char* const> requiredMembers(Place place) {
    // The position of a name in its array is also its bit in Frame::seen, so an array can hold at
    // most 32 names. Root and PopRule have no entry: Root's members are judged in finish, and a
    // pop rule may omit any of its members.
    static constexpr const char* data[] = {"mulit_currency"};
    static constexpr const char* currency[] = {"currency", "item_configs", "pop_rules", "cash_rule"};
    static constexpr const char* item[] = {"item_name", "value", "item_conditions"};
    static constexpr const char* condition[] = {"name", "param", "op"};
    static constexpr const char* cashRule[] = {"name", "params"};
    switch (place) {
        case Place::Data: return data;
        case Place::Currency: return currency;
        case Place::Item: return item;
        case Place::Condition: return condition;
        case Place::CashRule: return cashRule;
        default: return {};
    }
}

// Messages are appended piece by piece: `"literal" + std::string` trips a false gcc 12 warning at -O2.
std::string quoted(std::string_view before, std::string_view name, std::string_view after) {
    return std::string(before).append("\"").append(name).append("\"").append(after);
}
std::string wrongType(std::string_view name) { return quoted("", name, " has the wrong JSON type"); }
std::string missing(std::string_view name) { return quoted("missing ", name, ""); }

// Scalars enter through scalar and containers through open; both pass to value, which picks
// element for arrays of objects and member for objects. The parts under construction are handed to
// their parent when their object closes, and finish picks the outcome once parsing has ended.
class Reader final : public json::json_sax_t {
public:
    // Call once, after parsing: the configuration is moved out. Exactly one of config and
    // rejection is set when the text is well formed. With "isSuccess" false the result is an empty
    // configuration, even if "data" was absent or had errors.
    QivConfigReading finish(bool parsed) {
        QivConfigReading reading;
        reading.wellFormed = parsed && _rootWasObject;
        if (!reading.wellFormed) return reading;
        // "isSuccess" decides first: a closed configuration is not checked any further.
        if (!_seenIsSuccess) reading.rejection = missing("isSuccess");
        else if (!_isSuccessError.empty()) reading.rejection = _isSuccessError;
        else if (!_isSuccess) reading.config = QivConfig{};
        else if (!_rejection.empty()) reading.rejection = _rejection;
        else if (!_seenData) reading.rejection = missing("data");
        else reading.config = std::move(_config);
        // The reader keeps the flag apart from _config, because "data" may come before or after
        // "isSuccess" and resets _config when it starts.
        if (reading.config) reading.config->isSuccess = _isSuccess;
        return reading;
    }

    bool null() override { return scalar(Json::Null); }
    bool boolean(bool value) override {
        _boolean = value;
        return scalar(Json::Boolean);
    }
    bool number_integer(number_integer_t) override { return scalar(Json::Number); }
    bool number_unsigned(number_unsigned_t) override { return scalar(Json::Number); }
    bool number_float(number_float_t, const string_t&) override { return scalar(Json::Number); }
    bool string(string_t& value) override {
        // The pointer refers to the parser's own buffer and is good only during this callback, so
        // whatever is kept must be copied before returning.
        _text = &value;
        return scalar(Json::String);
    }
    bool binary(binary_t&) override { return scalar(Json::Null); }
    bool start_object(std::size_t) override { return open(Json::Object); }
    bool start_array(std::size_t) override { return open(Json::Array); }
    // The name is held in the innermost frame, so after a nested value closes, the outer object's
    // frame is on top again and ready for its next key.
    bool key(string_t& name) override {
        _stack.back().key = name;
        return true;
    }
    bool end_object() override {
        // The frame must still be on the stack here, since closeObject reads its place and seen
        // bits; closeObject pushes nothing, so the reference stays valid.
        closeObject(_stack.back());
        _stack.pop_back();
        return true;
    }
    bool end_array() override {
        _stack.pop_back();
        return true;
    }
    // Returning false makes the parse report failure instead of throwing; finish then gives a
    // reading that is not well formed.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        Place place;
        std::string key;         // the member whose value comes next, in an object
        std::uint32_t seen = 0;  // which of the place's required members were met, by their index
    };

    // Keeps the first reason only. Parsing goes on after a rejection, because an "isSuccess"
    // further down can still overrule it and the remaining text must still prove to be valid JSON.
    void reject(std::string why) {
        if (_rejection.empty()) _rejection = std::move(why);
    }
    void push(Place place) { _stack.push_back({place, {}, 0}); }

    bool scalar(Json type) {
        if (_stack.empty()) return false;  // a root that is not an object
        value(type);
        return true;
    }

    bool open(Json type) {
        if (_stack.empty()) {
            if (type != Json::Object) return false;
            _rootWasObject = true;
            push(Place::Root);
            return true;
        }
        // Each opened container gets exactly one frame, as end_object and end_array pop without
        // looking. When value has pushed none, the container is skipped.
        if (!value(type)) push(Place::Skipped);
        return true;
    }

    // Handles a value at the current place; for an object or array, true when it pushed a place for it.
    bool value(Json type) {
        // A push may reallocate the stack and invalidate this reference, along with the key passed
        // on to member. Nothing may use either once a place has been pushed.
        Frame& frame = _stack.back();
        switch (frame.place) {
            case Place::Skipped: return false;
            case Place::Currencies: return element(type, "mulit_currency[]", Place::Currency, [&] { _currency = {}; });
            case Place::Items: return element(type, "item_configs[]", Place::Item, [&] { _item = {}; });
            case Place::Conditions: return element(type, "item_conditions[]", Place::Condition, [&] { _condition = {}; });
            case Place::PopRules: return element(type, "pop_rules[]", Place::PopRule, [&] { _popRule = {}; });
            case Place::Bands:
                if (type != Json::String) reject(wrongType("params[]"));
                else band(*_text);
                return false;
            default: break;
        }
        // Presence is recorded before the type is checked, so a mistyped member is not also
        // counted as missing. For a currency holding just "currency" and "cash_rule", bits 0 and 3
        // give seen = 9, and closing it reports "item_configs" first.
        const auto required = requiredMembers(frame.place);
        for (std::size_t i = 0; i < required.size(); ++i)
            if (frame.key == required[i]) frame.seen |= 1u << i;
        return member(frame.place, frame.key, type);
    }

    template <class Reset>
    bool element(Json type, const char* name, Place place, Reset&& reset) {
        if (type != Json::Object) {
            reject(wrongType(name));
            return false;
        }
        // The same part object serves every element in turn, and the previous one was moved from.
        // Without the reset, an optional member absent here could keep the last element's value.
        reset();
        push(place);
        return true;
    }

    // Expects `wanted` for a known member: false (and a rejection) otherwise.
    bool expect(Json type, Json wanted, const std::string& name) {
        if (type == wanted) return true;
        reject(wrongType(name));
        return false;
    }

    bool member(Place place, const std::string& name, Json type) {
        // Always returns false, since a scalar pushes no place; a mistyped value leaves the target
        // unchanged.
        auto text = [&](std::string& into) {
            if (expect(type, Json::String, name)) into = *_text;
            return false;
        };
        // On a wrong type the old contents stay and the value is skipped. Otherwise the reset runs
        // before the push, so a repeated member replaces the earlier one instead of adding to it.
        auto nested = [&](Json kind, Place inner, auto&& reset) {
            if (!expect(type, kind, name)) return false;
            reset();
            push(inner);
            return true;
        };
        switch (place) {
            case Place::Root:
                if (name == "isSuccess") {
                    _seenIsSuccess = true;
                    // Kept out of _rejection because it ranks above other errors wherever it
                    // occurs. A repeated "isSuccess" overwrites both error and flag, so the last
                    // one counts.
                    _isSuccessError = type == Json::Boolean ? "" : wrongType(name);
                    _isSuccess = type == Json::Boolean && _boolean;
                    return false;
                }
                if (name == "data") {
                    _seenData = true;
                    // "returnType" is optional and reads "pass" when absent.
                    return nested(Json::Object, Place::Data, [&] { _config = {}; _config.returnType = "pass"; });
                }
                break;
            case Place::Data:
                if (name == "returnType") return text(_config.returnType);
                if (name == "mulit_currency") return nested(Json::Array, Place::Currencies, [&] { _config.currencyMap.clear(); });
                break;
            case Place::Currency:
                if (name == "currency") return text(_currency.currency);
                // The flag is a string: "1" means true and other text false. A JSON true is
                // rejected as a wrong type.
                if (name == "is_float") {
                    std::string flag;
                    text(flag);
                    _currency.isFloat = flag == "1";
                    return false;
                }
                if (name == "item_configs") return nested(Json::Array, Place::Items, [&] { _currency.items.clear(); });
                if (name == "pop_rules") return nested(Json::Array, Place::PopRules, [&] { _currency.popRules.clear(); });
                if (name == "cash_rule") return nested(Json::Object, Place::CashRule, [&] { _currency.cashRule = {}; });
                break;
            case Place::Item:
                if (name == "item_name") return text(_item.name);
                if (name == "value") {
                    if (expect(type, Json::String, name)) _item.value = tierValue(*_text);
                    return false;
                }
                if (name == "item_conditions") return nested(Json::Array, Place::Conditions, [&] { _item.conditions.clear(); });
                break;
            case Place::Condition:
                if (name == "name") return text(_condition.name);
                if (name == "param") {
                    if (expect(type, Json::String, name)) _condition.value = integer(*_text, "param");
                    return false;
                }
                if (name == "op") return text(_condition.op);
                break;
            case Place::PopRule:
                if (name == "name") return text(_popRule.name);
                if (name == "pick_condition") {
                    std::string condition;
                    text(condition);
                    _popRule.pickCondition = pickCondition(condition);
                    return false;
                }
                if (name == "param") return text(_popRule.param);
                if (name == "event") return text(_popRule.eventName);
                if (name == "coin_rule_name") return text(_popRule.coinRuleName);
                if (name == "coin_num") return text(_popRule.coinNum);
                break;
            case Place::CashRule:
                if (name == "name") return text(_currency.cashRule.name);
                if (name == "params") return nested(Json::Array, Place::Bands, [&] { _currency.cashRule.rules.clear(); });
                break;
            default: break;
        }
        return false;  // an unknown member: its value is skipped
    }

    void closeObject(const Frame& frame) {
        const auto required = requiredMembers(frame.place);
        for (std::size_t i = 0; i < required.size(); ++i)
            if (!(frame.seen & (1u << i))) reject(missing(required[i]));
        switch (frame.place) {
            case Place::Currency: {
                // Done at closing time because "currency" may follow "item_configs" in the
                // document, when the items have already been read.
                for (QivItem& item : _currency.items) item.currency = _currency.currency;
                // A repeated currency takes over the earlier one's position, keeping names unique:
                // A, B, then a new A yields the new A followed by B.
                auto known = std::find_if(_config.currencyMap.begin(), _config.currencyMap.end(),
                                          [&](const CurrencyConfig& c) { return c.currency == _currency.currency; });
                if (known != _config.currencyMap.end()) *known = std::move(_currency);
                else _config.currencyMap.push_back(std::move(_currency));
                break;
            }
            case Place::Item:
                // Items are appended as they close, which keeps document order and so gives each
                // its tier index.
                _currency.items.push_back(std::move(_item));
                break;
            case Place::Condition:
                _item.conditions.push_back(std::move(_condition));
                break;
            case Place::PopRule:
                // Numbers are checked where a rule will read them; unknown pacing kinds are skipped later anyway.
                if (isPacingKind(_popRule.name)) integer(_popRule.param, "param");
                // Under other coin rules "coin_num" is stored unchecked.
                if (_popRule.coinRuleName == "fixed_coin") decimal(_popRule.coinNum, "coin_num");
                _currency.popRules.push_back(std::move(_popRule));
                break;
            default: break;
        }
    }

    // Returns 0 after a rejection. That 0 stays inside the reader, since finish does not hand out
    // _config once a rejection is recorded. Pop rules and bands call this just for the check and
    // keep the text.
    double decimal(std::string_view text, const char* name) {
        const auto value = ParseDecimal(text);
        if (!value) reject(quoted("", name, " is not a decimal: ").append(quoted("", text, "")));
        return value.value_or(0);
    }

    // A tier worth nothing or less would count as affordable at any balance and add money when redeemed.
    double tierValue(std::string_view text) {
        const double value = decimal(text, "value");
        // A value of 0 may also mean unreadable text, which decimal has already rejected; parsing
        // again limits this message to real numbers.
        if (value <= 0 && ParseDecimal(text)) reject(quoted("a tier value must be above 0: ", text, ""));
        return value;
    }

    int integer(std::string_view text, const char* name) {
        const auto value = ParseInteger(text);
        if (!value) reject(quoted("", name, " is not an integer: ").append(quoted("", text, "")));
        return value.value_or(0);
    }

    // Needs exactly two commas. In "10,1,2.5" they are at 2 and 4, giving "10", "1" and "2.5";
    // "10,1" and "1,2,3,4" are rejected. The band is stored as its original text, not as numbers.
    void band(const std::string& text) {
        const auto first = text.find(',');
        const auto second = first == std::string::npos ? first : text.find(',', first + 1);
        if (second == std::string::npos || text.find(',', second + 1) != std::string::npos) {
            reject(quoted("a cash band needs three decimals: ", text, ""));
            return;
        }
        const std::string_view view(text);
        decimal(view.substr(0, first), "params[]");
        decimal(view.substr(first + 1, second - first - 1), "params[]");
        decimal(view.substr(second + 1), "params[]");
        _currency.cashRule.rules.push_back(text);
    }

    std::vector<Frame> _stack;
    std::string* _text = nullptr;  // the string value being handled
    bool _boolean = false;         // the boolean value being handled
    bool _rootWasObject = false;
    bool _seenIsSuccess = false;
    bool _isSuccess = false;
    std::string _isSuccessError;
    bool _seenData = false;
    std::string _rejection;
    // One part per level is enough, because no place can occur inside another of its own kind.
    QivConfig _config;
    CurrencyConfig _currency;
    QivItem _item;
    QivItemCondition _condition;
    PopRule _popRule;
};

}  // namespace

QivConfigReading ReadQivConfig(std::string_view text) {
    Reader reader;
    // False for a syntax error, for text after the document's end, or when a callback stopped the
    // parse, as happens with a root that is not an object. A rejected configuration still parses
    // as true, and finish tells the two apart.
    const bool parsed = json::sax_parse(text, &reader);
    return reader.finish(parsed);
}

}  // namespace QivNS
