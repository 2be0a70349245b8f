// Screens localized by object names: first language, naming convention, colour groups and the drop-down.
#include "services/localization/LanguageTool.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageDropdown.h"
#include "services/localization/LanguageManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests//support/EngineFixture.h"

using ToolUtil::ColorText;
using ToolUtil::LanguageDropdown;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageTool;
using ToolUtil::LanguageType;

namespace {

// Builds small screens whose object names carry the text or picture to show, adds the localizing
// component and checks labels, images and colours after a frame. The stored preference or the
// country source is set before that frame, because the first tool settles the language then. The
// objects have to exist before it as well, since their names are read in that pass. Later changes
// go through the language manager or the drop-down and reach tools that are already open.
class LanguageToolTest : public testsupport::EngineTest {
protected:
    engine::SceneObject& screen = engine.createObject("Screen");

    // The starting text "unset" lets a test tell a label the tool skipped from one it wrote.
    engine::Text& label(const std::string& name, engine::SceneObject& parent) {
        return parent.createChild(name).addComponent<engine::Text>("unset");
    }
    LanguageTool& tool() {
        auto& result = screen.addComponent<LanguageTool>();
        frames(1);
        return result;
    }
};

TEST_F(LanguageToolTest, FirstToolChoosesTheLanguageFromTheCountryOnlyOnce) {
    LanguageManager::Instance().setCountrySource([] { return std::string("FR"); });
    // What follows the first dash is the key, comma and full stop included.
    label("Title-Skip ads, lose rewards.", screen);
    tool();
    EXPECT_EQ(engine.prefs().getInt(LanguageManager::kLanguageKey, -1), 15);
    EXPECT_EQ(LanguageManager::Instance().languageKey(), LanguageType::Fr);
    EXPECT_EQ(screen.child(0)->component<engine::Text>()->text(), "Publicité passée, récompense perdue.");

    LanguageManager::Instance().setCountrySource([] { return std::string("DE"); });
    // Both the country and the stored number now differ from French, so a second tool that chose
    // again would be noticed.
    engine.prefs().setInt(LanguageManager::kLanguageKey, 2);
    engine.createObject("Other").addComponent<LanguageTool>();
    frames(1);
    EXPECT_EQ(LanguageManager::Instance().languageKey(), LanguageType::Fr) << "a later tool leaves the language alone";
}

TEST_F(LanguageToolTest, StoredLanguageWinsOverTheCountryAndUnknownCountriesGetEnglish) {
    engine.prefs().setInt(LanguageManager::kLanguageKey, static_cast<int>(LanguageType::JP));
    label("Title-GET", screen);
    tool();
    EXPECT_EQ(LanguageManager::Instance().languageKey(), LanguageType::JP);

    // A second engine brings its own preferences. The 0 read below, English, was stored by its
    // tool and is no default, as an absent entry would give -1.
    engine::Engine fresh{testsupport::headlessOptions()};
    LanguageManager::Instance().setCountrySource([] { return std::string("NZ"); });
    fresh.createObject("Screen").addComponent<LanguageTool>();
    fresh.tick(testsupport::kFrame);
    EXPECT_EQ(fresh.prefs().getInt(LanguageManager::kLanguageKey, -1), 0);
}

TEST_F(LanguageToolTest, NamesDecideWhatIsLocalized) {
    engine.prefs().setInt(LanguageManager::kLanguageKey, static_cast<int>(LanguageType::De));
    auto& plain = label("Button", screen);
    auto& sentence = label("Title-Over purchase limit", screen);
    // The part after the equals sign replaces the star, so the key looked up is Reach Level *.
    auto& withValue = label("Hint-Reach Level *=7", screen);
    auto& untranslated = label("Hint-Nothing like this", screen);
    // The trailing hash makes the image take a size from its picture; the one below has none and
    // keeps the 10 by 10 given to it.
    auto& coin = screen.createChild("Icon-P1/Coin#").addComponent<engine::Image>();
    auto& keptSize = screen.createChild("Icon-P2/Coin").addComponent<engine::Image>();
    keptSize.object().setSize({10, 10});
    tool();
    EXPECT_EQ(plain.text(), "unset");
    EXPECT_EQ(sentence.text(), "Kauflimit überschritten");
    EXPECT_EQ(withValue.text(), "Erreiche Level 7");
    EXPECT_EQ(untranslated.text(), "Nothing like this");
    EXPECT_EQ(coin.sprite(), "Imgs/En/P1/Coin") << "no German folder: English picture";
    EXPECT_GT(coin.object().rect().size.x, 0);
    EXPECT_EQ(keptSize.sprite(), "Imgs/En/P2/Coin");
    EXPECT_EQ(keptSize.object().rect().size, (engine::Vec2{10, 10}));
}

TEST_F(LanguageToolTest, ColourGroupsUseTheLanguagesOwnFieldOrEnglish) {
    auto& text = label("Count", screen);
    auto& outline = text.object().addComponent<engine::Outline>();
    auto& image = screen.createChild("Bar").addComponent<engine::Image>();
    // Added directly and not through tool(), which would run a frame before the colour group is in
    // the list.
    auto& languageTool = screen.addComponent<LanguageTool>();
    ColorText group;
    group.Texts = {&text};
    group.Outlines = {&outline};
    group.Images = {&image};
    group.En = {1, 0, 0, 1};
    // Just En and Vi are given colours, so Spanish has to fall back to red while Vietnamese shows
    // its own blue.
    group.Vi = {0, 0, 1, 1};
    languageTool._colorTexts.push_back(group);
    frames(1);

    struct Case {
        LanguageType language;
        engine::Color expected;
        const char* html;
    };
    for (const Case& c : {Case{LanguageType::Es, group.En, "<color=#FF0000>5</color>"},
                          Case{LanguageType::Vi, group.Vi, "<color=#0000FF>5</color>"}}) {
        LanguageManager::Instance().SetLanguage(c.language);
        EXPECT_EQ(text.color(), c.expected);
        EXPECT_EQ(outline.color(), c.expected);
        EXPECT_EQ(image.color(), c.expected);
        // The colour comes from group 0 and is written as six hex digits without alpha, so (1, 0,
        // 0, 1) gives #FF0000.
        EXPECT_EQ(languageTool.GetHtmlStringRGB(0, "5"), c.html);
    }
}

TEST_F(LanguageToolTest, DropDownChangeStoresTheLanguageAndRelocalizesEveryOpenScreen) {
    auto& first = label("Title-There's no key to open it", screen);
    tool();
    auto& other = engine.createObject("Shop");
    auto& second = other.createChild("Notice-Over purchase limit").addComponent<engine::Text>();
    other.addComponent<LanguageTool>();
    auto& dropdownObject = engine.createObject("Languages");
    auto& dropdown = dropdownObject.addComponent<engine::Dropdown>();
    dropdownObject.addComponent<LanguageDropdown>();
    frames(1);
    ASSERT_EQ(dropdown.options().size(), 18u);
    EXPECT_EQ(dropdown.options()[15], "France");
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(first.text(), "There's no key to open it");

    // No frame runs between this and the checks, so both screens must be redone during the call
    // itself.
    dropdown.setValue(15);
    EXPECT_EQ(engine.prefs().getInt(LanguageManager::kLanguageKey, -1), 15);
    EXPECT_EQ(first.text(), "Aucune clé pour l'ouvrir");
    EXPECT_EQ(second.text(), "Limite d'achat dépassée");

    // A destroyed screen must drop out of later updates; the next change would otherwise reach a
    // component that is gone.
    engine.destroy(other);
    frames(1);
    dropdown.setValue(12);
    EXPECT_EQ(first.text(), "Du hast keinen Schlüssel zum Öffnen");
}

TEST_F(LanguageToolTest, AToolWithoutChildrenLocalizesEveryLoadedObject) {
    engine.prefs().setInt(LanguageManager::kLanguageKey, static_cast<int>(LanguageType::Es));
    // Lives under a different root than the tool, which has no children of its own and so must
    // look beyond its own object to find this label.
    auto& far = label("Title-GET", engine.createObject("Elsewhere"));
    engine.createObject("Lonely").addComponent<LanguageTool>();
    frames(1);
    EXPECT_EQ(far.text(), "OBTENER");
}

}  // namespace
