// Temporary sound, toast, text and daily-task calls until the shared services and daily tasks land.
#pragma once

#include <string>
#include <string_view>

namespace board {

class PendingServices {
public:
    // Filled in by MusicUtil.Instance.PlayEffectMusic(name, false).
    static void PlayEffectMusic(std::string_view name);
    // Filled in by TipsView.OpenTipsView (a toast).
    static void OpenTipsView(std::string_view text);
    // Filled in by LanguageMgr.GetValueToKey: English text is its own key.
    static std::string GetValueToKey(std::string_view text) { return std::string(text); }
    // Filled in by Dailytask.Instances.PlayAnim(true).
    static void PlayDailyTaskAnim();
};

}  // namespace board
