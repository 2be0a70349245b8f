// Configuration documents: what a good one parses into, and every kind that is rejected whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "reward/config/QivConfig.h"

namespace QivNS {
namespace {

using nlohmann::json;

// Builds one valid configuration, from which the tests derive their cases: some parse it as it
// stands, others change a single member and expect the whole document to be refused.
// QivConfig::Parse takes text, so an edited document goes through dump first. An empty result
// means rejection, while a document that reports no success still parses, into a closed
// configuration. Log lines are checked through an observer that is removed again before the test
// ends.
json goodDocument() {
    return json::parse(R"({
      "isSuccess": true,
      "data": {
        "mulit_currency": [
          {"currency": "PayPal", "is_float": "1",
           "item_configs": [
             {"item_name": "tier0", "value": "5", "item_conditions": []},
             {"item_name": "tier1", "value": "10.5",
              "item_conditions": [{"name": "show_ad_number", "param": "30", "op": ">="}]},
             {"item_name": "tier2", "value": "50", "item_conditions": []}],
           "pop_rules": [
             {"name": "event_with_rate", "pick_condition": "double", "param": "30", "event": "FlyPP",
              "coin_rule_name": "rand_coin"},
             {"name": "event_with_interval", "pick_condition": "nopop", "param": "2", "event": "FixPP1",
              "coin_rule_name": "fixed_coin", "coin_num": "0.2"}],
           "cash_rule": {"name": "cost_total", "params": ["0,0.1,0.5", "10,0.01,0.05"]}},
          {"currency": "Diamond", "is_float": "0",
           "item_configs": [], "pop_rules": [], "cash_rule": {"name": "cost_total", "params": ["0,1,5"]}},
          {"currency": "BTC",
           "item_configs": [], "pop_rules": [{"event": "FreeBT"}],
           "cash_rule": {"name": "rand_cost_total", "params": ["0,0.000001,0.00001"]}}
        ]
      }
    })");
}

TEST(QivConfig, ParsesAGoodDocumentInDocumentOrder) {
    const auto config = QivConfig::Parse(goodDocument().dump());
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->isSuccess);
    // The document has no returnType, so this is the default.
    EXPECT_EQ(config->returnType, "pass");
    EXPECT_EQ(config->GetAllCurrency(), (std::vector<std::string>{"PayPal", "Diamond", "BTC"}));

    const CurrencyConfig& paypal = config->currencyMap[0];
    EXPECT_TRUE(paypal.isFloat);
    // ASSERT guards the indexing below: with fewer items the test stops here instead of reading
    // past the end.
    ASSERT_EQ(paypal.items.size(), 3u);
    EXPECT_EQ(paypal.items[2].name, "tier2");
    // Numbers travel as text in the document: "10.5" becomes 10.5, and the param "30" becomes 30.
    EXPECT_EQ(paypal.items[1].value, 10.5);
    // The item itself does not name its currency; it is filled in from the entry around it.
    EXPECT_EQ(paypal.items[1].currency, "PayPal");
    ASSERT_EQ(paypal.items[1].conditions.size(), 1u);
    EXPECT_EQ(paypal.items[1].conditions[0].name, "show_ad_number");
    EXPECT_EQ(paypal.items[1].conditions[0].value, 30);
    EXPECT_EQ(paypal.items[1].conditions[0].op, ">=");
    EXPECT_EQ(paypal.popRules[0].pickCondition, PickCondition::doubleRule);
    // A missing coin_num is allowed for rand_coin and stays empty; the cases below show that
    // fixed_coin is refused without it.
    EXPECT_EQ(paypal.popRules[0].coinNum, "");
    EXPECT_EQ(paypal.popRules[1].pickCondition, PickCondition::nopop);
    EXPECT_EQ(paypal.popRules[1].coinNum, "0.2");
    EXPECT_EQ(paypal.cashRule.rules, (std::vector<std::string>{"0,0.1,0.5", "10,0.01,0.05"}));

    EXPECT_FALSE(config->Find("Diamond")->isFloat);
    const CurrencyConfig& btc = *config->Find("BTC");
    // The BTC entry leaves out is_float, which reads as false.
    EXPECT_FALSE(btc.isFloat);
    // A pop rule that gives only its event is accepted; the name stays empty and the pick
    // condition falls back to ad.
    EXPECT_EQ(btc.popRules[0].name, "");
    EXPECT_EQ(btc.popRules[0].pickCondition, PickCondition::ad);
    // An unknown currency gives a null pointer, so callers have to check before using the list.
    EXPECT_EQ(config->GetAllItems("Amazon"), nullptr);
}

TEST(QivConfig, ALaterCurrencyObjectReplacesAnEarlierOne) {
    json document = goodDocument();
    // This is a copy, so changing is_float leaves the first Diamond entry as it was and the two
    // differ.
    json again = document["data"]["mulit_currency"][1];
    again["is_float"] = "1";
    document["data"]["mulit_currency"].push_back(again);
    document["data"]["returnType"] = "review";
    const auto config = QivConfig::Parse(document.dump());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->returnType, "review");
    // The replacement keeps the place of the first entry: Diamond stays second and is not listed
    // twice.
    EXPECT_EQ(config->GetAllCurrency(), (std::vector<std::string>{"PayPal", "Diamond", "BTC"}));
    EXPECT_TRUE(config->Find("Diamond")->isFloat);
}

// The log names a document by size and SHA-256 (what `sha256sum` prints for the stored copy), never by its text.
TEST(QivConfig, LogsTheDocumentBySizeAndDigestOnly) {
    std::vector<std::string> lines;
    // The observer writes into lines by reference, so it must be removed before lines goes out of
    // scope.
    const int observer = engine::Log::addObserver([&](const std::string& line) { lines.push_back(line); });
    // "{}" is sound JSON and gets the ordinary line with its 2 bytes, while "not json" is 8 bytes
    // that fail in the JSON parser and get the error line.
    QivConfig::Parse("{}");
    QivConfig::Parse(goodDocument().dump());
    QivConfig::Parse("not json");
    engine::Log::removeObserver(observer);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[QivConfig] ready to parse 2 bytes, sha256 "
                        "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[QivConfig] qiv:parse json error 8 bytes, sha256 "
                        "7ccfa1fbf3940e6f0c0375d87c0f9235a50514e14cb427bdfaf5077987b26ccf"),
              lines.end());
    // The closing quote makes this look for the document's own text, so a line that merely
    // mentions the currency would still pass.
    for (const std::string& line : lines) EXPECT_EQ(line.find("PayPal\""), std::string::npos) << line;
}

// With isSuccess false nothing else is required: this document has no data, which would get a
// successful one rejected.
TEST(QivConfig, NotSuccessParsesToAnEmptyClosedConfiguration) {
    const auto config = QivConfig::Parse(R"({"isSuccess": false})");
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->isSuccess);
    EXPECT_TRUE(config->currencyMap.empty());
}

TEST(QivConfig, RejectsIncompleteOrMistypedDocumentsWhole) {
    using Edit = void (*)(json&);
    // Edit is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        Edit edit;
    };
    // Each case breaks one thing and leaves the rest valid, so a rejection points at that member.
    // Types are strict: the value "5" is good as text but refused as the number 5. "-0.0" is
    // refused as well, since it equals zero and a tier value must be above it. A cash band needs
    // exactly three numbers, so two or four both fail.
    const Case cases[] = {
        {"no isSuccess", [](json& d) { d.erase("isSuccess"); }},
        {"isSuccess as text", [](json& d) { d["isSuccess"] = "true"; }},
        {"no data", [](json& d) { d.erase("data"); }},
        {"data as array", [](json& d) { d["data"] = json::array(); }},
        {"returnType as number", [](json& d) { d["data"]["returnType"] = 3; }},
        {"no mulit_currency", [](json& d) { d["data"].erase("mulit_currency"); }},
        {"currency entry not an object", [](json& d) { d["data"]["mulit_currency"].push_back(1); }},
        {"no currency name", [](json& d) { d["data"]["mulit_currency"][0].erase("currency"); }},
        {"is_float as number", [](json& d) { d["data"]["mulit_currency"][0]["is_float"] = 1; }},
        {"no item_configs", [](json& d) { d["data"]["mulit_currency"][0].erase("item_configs"); }},
        {"item value not a decimal", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "5$"; }},
        {"item value negative", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "-5"; }},
        {"item value zero", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][2]["value"] = "0"; }},
        {"item value negative zero", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][1]["value"] = "-0.0"; }},
        {"item value as number", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = 5; }},
        {"no item_conditions", [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][1].erase("item_conditions"); }},
        {"condition param not an integer",
         [](json& d) { d["data"]["mulit_currency"][0]["item_configs"][1]["item_conditions"][0]["param"] = "3.5"; }},
        {"pop rule member as number", [](json& d) { d["data"]["mulit_currency"][0]["pop_rules"][0]["event"] = 7; }},
        {"pacing param not an integer", [](json& d) { d["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "often"; }},
        {"fixed coin without a number", [](json& d) { d["data"]["mulit_currency"][0]["pop_rules"][1].erase("coin_num"); }},
        {"no cash_rule", [](json& d) { d["data"]["mulit_currency"][0].erase("cash_rule"); }},
        {"band with two numbers", [](json& d) { d["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = "0,0.1"; }},
        {"band with four numbers", [](json& d) { d["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = "0,1,2,3"; }},
        {"band with text", [](json& d) { d["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = "0,a,2"; }},
        {"band as number", [](json& d) { d["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = 0; }},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps the edits from adding up.
        json document = goodDocument();
        c.edit(document);
        EXPECT_FALSE(QivConfig::Parse(document.dump())) << c.what;
    }
    // "[1,2]" and "\"text\"" are valid JSON but not objects, and another text breaks off before
    // its closing brace; they are refused like plain text.
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"isSuccess\": true", "<html>502</html>"})
        EXPECT_FALSE(QivConfig::Parse(text)) << text;
}

TEST(QivConfig, ANegativeTierIsRejectedWithALogLine) {
    json document = goodDocument();
    document["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "-5";
    std::vector<std::string> lines;
    const int observer = engine::Log::addObserver([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(QivConfig::Parse(document.dump()));
    // Removed before the search below, so nothing is added to lines while it is read.
    engine::Log::removeObserver(observer);
    // The line quotes the value as the document spelled it, so the bad tier can be found there.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[QivConfig] qiv:config rejected: a tier value must be above 0: \"-5\""),
              lines.end());
}

}  // namespace
}  // namespace QivNS
