// Name-driven localization of a screen's texts and images.
#include "services/localization/LanguageTool.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "services/localization/LanguageManager.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageText.h"
#include "services/messaging/MessageCenter.h"

namespace ToolUtil {

namespace {

// Picks the first language once per engine, then puts translated texts and images on scene
// objects. The flag here lives in an engine singleton, so tools created later skip the choice.
// Each tool localizes on start and again on every language message. Localize() chooses which
// objects to walk, alterSubtree() goes down through them, and AlterTarget() derives a key from
// each object and asks LanguageMgr for the result.
struct LanguageToolState {
    bool woken = false;
};

}  // namespace

bool LanguageTool::IsLanguageToolBool() { return engine::Engine::current().singleton<LanguageToolState>().woken; }

void LanguageTool::onCreate() {
    auto& state = engine().singleton<LanguageToolState>();
    if (state.woken) return;
    // Set before choosing, so the flag is already true while SetLanguage notifies its listeners.
    state.woken = true;
    chooseFirstLanguage();
}

// A stored preference wins over the device's country. Without one, country "BR" gives PT, which is
// stored as 2. Both paths end in SetLanguage, so tools already listening are told in either case.
void LanguageTool::chooseFirstLanguage() {
    auto& manager = LanguageManager::Instance();
    auto& prefs = engine().prefs();
    if (prefs.hasKey(LanguageManager::kLanguageKey)) {
        languageType = manager.languageType();
    } else {
        const std::string country = manager.deviceCountry();
        _log.line("country ", country);
        languageType = languageForCountry(country);
        prefs.setInt(LanguageManager::kLanguageKey, static_cast<int>(languageType));
    }
    manager.SetLanguage(languageType);
}

void LanguageTool::onStart() {
    Localize();
    _messages.listen(*this, {{Voltrel::CashOutInfo::AmendInitLanguageTool, &LanguageTool::OnLanguageChanged}});
}

void LanguageTool::onDestroy() { _messages.clear(); }

void LanguageTool::OnLanguageChanged(const Voltrel::MessageEntity*) { Localize(); }

// A tool with children or amend targets handles its own subtree, those targets and its colour
// groups. A childless tool without targets walks every root of the engine instead and applies no
// colour groups.
void LanguageTool::Localize() {
    if (object().childCount() > 0 || !_amendTargets.empty()) {
        alterSubtree(object());
        for (const auto& target : _amendTargets)
            if (target) alterSubtree(*target);
        const LanguageType language = LanguageManager::Instance().languageKey();
        for (const auto& group : _colorTexts) group.apply(language);
        return;
    }
    for (engine::SceneObject* root : engine().roots()) alterSubtree(*root);
}

void LanguageTool::alterSubtree(engine::SceneObject& root) const {
    AlterTarget(root);
    // A copy: nothing here should add children, but a localized text must never invalidate the walk.
    const auto children = root.children();
    for (const auto& child : children) alterSubtree(*child);
}

// The key is what lies between the first dash and the second: "Label-Play" and "Label-Play-2" both
// give "Play". A LanguageText key is taken whole, so it may contain dashes. Objects without a dash
// or a LanguageText are left alone.
void LanguageTool::AlterTarget(engine::SceneObject& item) const {
    std::string key;
    if (const auto* given = item.component<LanguageText>()) {
        key = given->Key;
    } else {
        const std::string& name = item.name();
        const auto dash = name.find('-');
        if (dash == std::string::npos) return;
        const auto nextDash = name.find('-', dash + 1);
        key = name.substr(dash + 1, nextDash == std::string::npos ? std::string::npos : nextDash - dash - 1);
    }
    // A name such as "Label-" names no text, so the object keeps what it shows.
    if (key.empty()) return;

    if (auto* text = item.component<engine::Text>()) {
        const auto equals = key.find('=');
        if (equals != std::string::npos) {
            const auto secondEquals = key.find('=', equals + 1);
            // "Win * coins=50" looks up "Win * coins" and puts in "50". Anything from a second
            // equals sign on is dropped.
            text->setText(LanguageMgr::GetValueToKey(
                key.substr(0, equals),
                key.substr(equals + 1, secondEquals == std::string::npos ? std::string::npos : secondEquals - equals - 1)));
        } else {
            text->setText(LanguageMgr::GetValueToKey(key));
        }
    }
    // Not an else: an object carrying both a text and an image gets both from the same key.
    if (auto* image = item.component<engine::Image>()) {
        const auto hash = key.find('#');
        if (hash != std::string::npos) {
            // "Icon#" looks up Path + "Icon"; the hash and what follows it never reach the image
            // path.
            image->setSprite(LanguageMgr::GetImg(Path + key.substr(0, hash)));
            // Without a sprite or a known size, the object keeps its present size.
            const auto size = image->sprite().empty() ? std::nullopt : engine::Resources::of(engine()).spriteSize(image->sprite());
            if (size)
                item.setSize({static_cast<float>(size->width), static_cast<float>(size->height)});
        } else {
            image->setSprite(LanguageMgr::GetImg(Path + key));
        }
    }
}

// An index past the last group gives a default Color instead of reading outside the vector, and
// GetHtmlStringRGB relies on that.
engine::Color LanguageTool::GetColor(size_t index) const {
    if (index >= _colorTexts.size()) return {};
    return _colorTexts[index].colorFor(LanguageManager::Instance().languageKey());
}

std::string LanguageTool::GetHtmlStringRGB(size_t index, const std::string& target) const {
    return "<color=#" + htmlStringRGB(GetColor(index)) + ">" + target + "</color>";
}

}  // namespace ToolUtil
