// Every captioned object follows the language: the stored one after a restart, a new one from the drop-downs.
#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "services/localization/LanguageManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;
using ToolUtil::LanguageManager;

// Sets a language, either as a stored preference before a scene loads or by tapping a drop-down
// row, and then reads captions back through the find command. One number serves throughout: N is
// the value under kLanguageKey and the row "Item N" of the list. The fixture tests cover the menu,
// the level with its pause panel, the cash-out layer and a notice. The restart test builds its own
// engines, because it needs two in turn on one preferences file.
class LanguageScenes : public SceneTest {
protected:
    // Opens the drop-down at `path` and taps the row of `language`.
    void choose(const std::string& path, int language) {
        ASSERT_TRUE(run("tap " + path).value("ok", false)) << path;
        // The search starts at the scene root, so the same helper serves the menu's drop-down and
        // the pause panel's.
        auto* list = engine.sceneRoot().findInSubtree("DropdownList");
        ASSERT_NE(list, nullptr) << "the list opens";
        ASSERT_EQ(list->childCount(), 18u);
        // The row's name contains a space, so the path is quoted to stay one argument. The
        // reported hit proves that the row itself took the tap and nothing in front of it.
        EXPECT_EQ(run("tap \"//DropdownList/Item " + std::to_string(language) + "\"")["hit"], "Item " + std::to_string(language));
        frames(1);
    }
};

TEST(LanguageRestart, AGermanPlayerSeesTheGermanMenuAfterARestart) {
    const auto folder = std::filesystem::temp_directory_path() / ("brixel-language-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto options = testsupport::headlessOptions();
    options.prefsFile = folder / "prefs.db";
    {
        // This scope ends the first engine before the second opens the same file, so the language
        // can reach the second only through what was stored.
        engine::Engine first(options);
        first.prefs().setInt(LanguageManager::kLanguageKey, 12);
        first.quit();
    }
    {
        engine::Engine second(options);
        app::HeadlessDriver driver(second, testsupport::kFrame);
        // Does what the fixture's constructor does for other tests. It must come before loadScene,
        // since it registers the scenes.
        scenetest::prepare(second, driver);
        second.loadScene(0);
        driver.advance(0.1);
        EXPECT_EQ(driver.execute("find Canvas/Scene1_btn/Text")["text"], "Levelmodus");
        EXPECT_EQ(driver.execute("find Canvas/Panel/Box/AD_btn/Text")["text"], "Fortsetzen (Video)")
            << "captions of hidden panels too";
        EXPECT_EQ(driver.execute("find Canvas/LanguageDropdown/Label")["text"], "Deutschland");
        EXPECT_EQ(driver.execute("find Canvas/Scene1_btn/Scene1Lock/Tip")["text"],
                  "Schließe das Tutorial unter Start ab, um den Levelmodus freizuschalten");
        // The run-long cash-out layer, built before the first language is chosen.
        EXPECT_EQ(driver.execute("find //CurrencyView_PayPal/Box/Title")["text"], "PayPal-Guthaben");
        EXPECT_EQ(driver.execute("find //SignView/_all/_signBtns0/Text")["text"], "Tag 1");
        EXPECT_EQ(driver.execute("find //CurrencyView_PayPal/CurrencyCashView/_all/_accountEMail1/Placeholder")["text"],
                  "E-Mail");
        second.quit();
    }
    // Both engines are gone by now, so neither still uses the preferences file inside the folder.
    std::filesystem::remove_all(folder);
}

TEST_F(LanguageScenes, MenuDropDownListsTheLanguagesAndRelocalizesTheMenu) {
    open(0);
    EXPECT_EQ(text("Canvas/Scene1_btn/Text"), "Level Mode");
    EXPECT_EQ(text("Canvas/LanguageDropdown/Label"), "English");
    const auto& options = engine.find("Canvas/LanguageDropdown")->component<engine::Dropdown>()->options();
    EXPECT_EQ(options.front(), "English");
    EXPECT_EQ(options[3], "日本");
    EXPECT_EQ(options.back(), "대한민국");

    choose("Canvas/LanguageDropdown", 15);
    // The tapped row number is what gets stored: Item 15 writes 15, and the closed drop-down then
    // shows that row's label.
    EXPECT_EQ(engine.prefs().getInt(LanguageManager::kLanguageKey), 15);
    EXPECT_EQ(text("Canvas/Scene1_btn/Text"), "Mode niveaux");
    EXPECT_EQ(text("Canvas/Scene2_btn/Text"), "Jouer");
    EXPECT_EQ(text("Canvas/LanguageDropdown/Label"), "France");
    EXPECT_EQ(text("//CurrencyView_PayPal/Box/Title"), "Argent PayPal") << "the cash-out layer follows";
    // Button names count from 0 and captions from 1, so _signBtns2 is day 3.
    EXPECT_EQ(text("//SignView/_all/_signBtns2/Text"), "Jour 3");
}

TEST_F(LanguageScenes, PausePanelDropDownRelocalizesTheOpenLevel) {
    engine.prefs().setInt("SwitchScenes", 2);
    open(1);
    run("tap Canvas/ShowPausePanel");
    advance(0.7);
    // The drop-down sits inside the pause panel, so the panel has to be open before the row can be
    // chosen.
    choose("Canvas/PausePanelTra/Pause/LanguageDropdown", 5);
    EXPECT_EQ(text("Canvas/PausePanelTra/Pause/HidePausePanel/Text"), "Продолжить");
    EXPECT_EQ(text("Canvas/PausePanelTra/Pause/Title"), "Пауза");
    EXPECT_EQ(text("Canvas/PausePanelTra/Pause/ReturnMain_btn/Text"), "Меню");
    EXPECT_EQ(text("Canvas/LevelCaption"), LanguageManager::Instance().GetTextByKey("Level"));
    // "Level" is both the key and the English caption. The comparison above would also hold if the
    // manager and the caption had both stayed English; this one rules that out.
    EXPECT_NE(text("Canvas/LevelCaption"), "Level");
}

TEST_F(LanguageScenes, TheTargetFollowsTheLanguageAtEntryAndAfterADropDownChange) {
    // Stored before open(), so the level is entered in German and the first checks involve no
    // language change.
    engine.prefs().setInt(LanguageManager::kLanguageKey, 12);
    engine.prefs().setInt("SwitchScenes", 2);
    open(1);
    EXPECT_EQ(text("Canvas/TargetText"), "Ziel  2000");
    EXPECT_EQ(text("Canvas/PausePanelTra/Pause/ReturnMain_btn/Text"), "Menü") << "not the mode button's \"Start\"";
    run("tap Canvas/ShowPausePanel");
    advance(0.7);
    choose("Canvas/PausePanelTra/Pause/LanguageDropdown", 5);
    // The word changes and the number stays: "Ziel  2000" becomes "Цель  2000", so the caption has
    // to be put together again with its value.
    EXPECT_EQ(text("Canvas/TargetText"), "Цель  2000");
}

TEST_F(LanguageScenes, NoticesOfTheHudAreShownInTheLanguage) {
    engine.prefs().setInt(LanguageManager::kLanguageKey, 12);
    engine.prefs().setInt("SwitchScenes", 2);
    // With no coins the purchase is refused, which is what raises the notice.
    engine.prefs().setInt("MoneyCount", 0);
    open(1);
    engine.find("Canvas/BuyPanel")->setActive(true);
    // The panel is switched on directly, and its box is set to full size at once so that the tap
    // finds the button in place.
    engine.find("Canvas/BuyPanel/Pause")->setLocalScale({1, 1, 1});
    run("tap Canvas/BuyPanel/Pause/HammerRow/Buy_DestroyStar");
    EXPECT_EQ(text("//NormalTips/Text"), "Nicht genug Münzen zum Kaufen");
}

}  // namespace
