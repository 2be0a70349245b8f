// With cash-out on, the texts the pages and panels set when they open follow the language too: none shows its
// English in another language.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cashout/TimestampNetwork.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageManager.h"
#include "services/localization/LanguageType.h"
#include "tests/cashout/CashOutFixture.h"
#include "tests/support/KeptInEnglish.h"

namespace {

// Compares every text the cash-out pages and panels show before and after a language switch. One
// walk taps each page open, records all texts under their object paths, hides the panels again and
// ends with a collected receive dialog. The walk runs once for the baseline and once more per
// language. A text counts as untranslated when the same path still shows the same words and the
// list of exceptions does not permit it. Paths leave out the topmost object, so an object B under
// A under a root R is recorded as "A/B".
std::string pathOf(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::SceneObject* up = object.parent(); up && up->parent(); up = up->parent()) path = up->name() + "/" + path;
    return path;
}

class CashOutCaptions : public cashouttest::CashOutTest {
protected:
    CashOutCaptions() : CashOutTest("") {}  // the shipped configuration: its tiers, tasks and offers

    // Every text by path, after opening each page and panel in turn, as a player would.
    std::map<std::string, std::string> shownTexts() {
        std::map<std::string, std::string> texts;
        // Each look writes into the same map, so a path seen again keeps its latest text and the
        // final map holds one entry per path.
        auto look = [&] {
            for (engine::SceneObject* root : engine.roots())
                for (engine::Text* text : root->componentsInChildren<engine::Text>(true))
                    texts[pathOf(text->object())] = text->plainText();
        };
        // Each entry pairs the commands that open something with the panels to hide once its texts
        // are recorded.
        const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> screens{
            {{"tap //CashOutView/Icons1"}, {"//CurrencyView_Amazon"}},
            {{"tap //CashOutView/Icons2"}, {"//CurrencyView_BTC"}},
            {{"tap //OpenSignView"}, {"//SignView"}},
            {{"tap //_iphoneBtn"}, {"//Iphone12Panel"}},
            {{"tap //Day_btn", "advance 1", "tap //Day_Panel/Content/OpenCashoutTaskView"}, {"//CashoutTaskView", "//Day_Panel"}},
            {{"tap //CashOutAwardMarqueeBtn"}, {"//CashOutAwardMarquee"}},
            {{"tap //CashOutDiamondBtn"}, {"//CashOutDiamondView"}},
        };
        for (const auto& [opening, panels] : screens) {
            for (const std::string& line : opening) run(line);
            advance(1);
            look();
            // Hiding comes after the recording, and a panel that is not found is skipped, so the
            // next entry starts without this one's panels.
            for (const std::string& panel : panels)
                if (engine::SceneObject* shown = engine.find(panel)) shown->setActive(false);
            frames(1);
        }
        run("receive PayPal PayPal");
        advance(0.6);
        look();
        // Collecting ends the receive flow. Only one can be open at a time, so a flow left open
        // would make the next walk's request be dropped.
        run("tap //ReceiveView/_payPalReceive/_redeemBtn0");
        advance(3);
        return texts;
    }
};

TEST_F(CashOutCaptions, TextsSetWhenPagesAndPanelsOpenAreInTheLanguage) {
    const testsupport::KeptInEnglish kept;
    ASSERT_TRUE(kept.loaded);
    ASSERT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().hasServerTime(); }));
    const std::map<std::string, std::string> english = shownTexts();
    // The panels did open and fill their rows: a tier, a milestone, a challenge task, the receive card's bar.
    for (const char* filled : {"CashOutManager/CurrencyView_Amazon/Box/NewCurrencyTypeView/Content/0/Redeem",
                               "Canvas/CashoutTaskView/Box/Content/Task1/TaskText",
                               "CashOutManager/CashOutAwardMarquee/_all/Tasks/_tasks1/Name",
                               "CashOutManager/ReceiveView/_payPalReceive/RecvieBar/CashText"})
        EXPECT_TRUE(english.count(filled) && !english.at(filled).empty()) << filled;
    std::vector<std::string> untranslated;
    for (int value = 1; value < ToolUtil::kLanguageCount; ++value) {
        const auto language = static_cast<ToolUtil::LanguageType>(value);
        const std::string name(ToolUtil::nameOf(language));
        ToolUtil::LanguageManager::Instance().SetLanguage(language);
        for (const auto& [path, shown] : shownTexts()) {
            const auto before = english.find(path);
            // A path absent from the baseline has nothing to be compared with and is passed over.
            if (before != english.end() && before->second == shown && !kept.allows(shown, name))
                untranslated.push_back(name + " " + path + " \"" + shown + "\"");
        }
    }
    std::string report;
    for (const auto& line : untranslated) report += "\n  " + line;
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts show their English:" << report;
}

}  // namespace
