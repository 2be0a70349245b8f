// The board's calls into sounds, toasts and texts, and the temporary daily-task call.
#pragma once

#include <string>
#include <string_view>

namespace board {

class PendingServices {
public:
    // MusicUtil.Instance.PlayEffectMusic(name, false).
    static void PlayEffectMusic(std::string_view name);
    // TipsView.OpenTipsView (a toast), also logged.
    static void OpenTipsView(std::string_view text);
    // Filled in by LanguageMgr.GetValueToKey: English text is its own key.
    static std::string GetValueToKey(std::string_view text) { return std::string(text); }
    // Filled in by Dailytask.Instances.PlayAnim(true).
    static void PlayDailyTaskAnim();
};

}  // namespace board
