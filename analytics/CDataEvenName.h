// Names of the analytics events the game can send.
#pragma once

namespace Voltrel::Analytics {

// Holds fixed event-name strings, so that code which sends an event and code which looks for it
// can share one spelling. Each constant is a compile-time pointer to a literal that lives for the
// whole run, and it converts directly to the std::string_view name that the CData log calls take.
// Nothing here registers or checks a name. All constants share one type, so the compiler accepts a
// wrong one without complaint.
struct CDataEvenName {
    static constexpr const char* C_S_PP = "C_S_PP";
    // The one entry whose text differs from its identifier: logging with C_P_PP sends "C_P_001",
    // so search recorded events for that text.
    static constexpr const char* C_P_PP = "C_P_001";
    static constexpr const char* C_Init = "C_Init";
    static constexpr const char* C_Start = "C_Start";
    static constexpr const char* C_Play = "C_Play";
    static constexpr const char* C_Replay = "C_Replay";
    static constexpr const char* C_NextLevel = "C_NextLevel";
    static constexpr const char* C_ExitPlay = "C_ExitPlay";
    static constexpr const char* C_Game_Level_Start = "C_Game_Level_Start";
    static constexpr const char* C_Game_Level_End = "C_Game_Level_End";
    static constexpr const char* C_Ad_showAdAnyway = "C_Ad_showAdAnyway";
    static constexpr const char* C_Ad_Rewarded_WillDidShow = "C_Ad_Rewarded_WillDidShow";
    // Distinct from C_Ad_Rewarded_Show_NoAd below; events sent under the two names are not counted
    // together.
    static constexpr const char* C_Ad_Rewarded_NoAd = "C_Ad_Rewarded_NoAd";
    static constexpr const char* C_Ad_Interstitial_NoAd = "C_Ad_Interstitial_NoAd";
    static constexpr const char* C_Ad_Banner_WillDidShow = "C_Ad_Banner_WillDidShow";
    static constexpr const char* C_Ad_Banner_WillDidHide = "C_Ad_Banner_WillDidHide";
    static constexpr const char* C_Ad_Rewarded_Loading = "C_Ad_Rewarded_Loading";
    // The spelling "Succed" is part of the text sent, here and in the other names that use it;
    // changing the literal would start a separate event.
    static constexpr const char* C_Ad_Rewarded_Load_Succed = "C_Ad_Rewarded_Load_Succed";
    static constexpr const char* C_Ad_Rewarded_Load_Error = "C_Ad_Rewarded_Load_Error";
    static constexpr const char* C_Ad_Rewarded_Show_Succed = "C_Ad_Rewarded_Show_Succed";
    static constexpr const char* C_Ad_Rewarded_Show_Error = "C_Ad_Rewarded_Show_Error";
    static constexpr const char* C_Ad_Rewarded_Show_NoAd = "C_Ad_Rewarded_Show_NoAd";
    static constexpr const char* C_Ad_Rewarded_Reward = "C_Ad_Rewarded_Reward";
    static constexpr const char* C_Ad_Rewarded_Skip = "C_Ad_Rewarded_Skip";
    static constexpr const char* C_Ad_Rewarded_Clicked = "C_Ad_Rewarded_Clicked";
    static constexpr const char* C_Ad_Interstitial_Loading = "C_Ad_Interstitial_Loading";
    static constexpr const char* C_Ad_Interstitial_Load_Succed = "C_Ad_Interstitial_Load_Succed";
    static constexpr const char* C_Ad_Interstitial_Load_Error = "C_Ad_Interstitial_Load_Error";
    static constexpr const char* C_Ad_Interstitial_WillDidShow = "C_Ad_Interstitial_WillDidShow";
    static constexpr const char* C_Ad_Interstitial_Show_Succed = "C_Ad_Interstitial_Show_Succed";
    static constexpr const char* C_Ad_Interstitial_Show_Error = "C_Ad_Interstitial_Show_Error";
    static constexpr const char* C_Ad_Interstitial_Show_NoAd = "C_Ad_Interstitial_Show_NoAd";
    static constexpr const char* C_Ad_Interstitial_Clicked = "C_Ad_Interstitial_Clicked";
    static constexpr const char* C_Ad_Banner_Loading = "C_Ad_Banner_Loading";
    static constexpr const char* C_Ad_Banner_Load_Succed = "C_Ad_Banner_Load_Succed";
    static constexpr const char* C_Ad_Banner_Load_Error = "C_Ad_Banner_Load_Error";
    static constexpr const char* C_Ad_Banner_Show_Succed = "C_Ad_Banner_Show_Succed";
    static constexpr const char* C_Ad_Banner_Show_Error = "C_Ad_Banner_Show_Error";
    // A different string from C_Ad_Banner_WillDidHide above, so the two cannot be swapped without
    // changing which event is recorded.
    static constexpr const char* C_Ad_Banner_DidHide = "C_Ad_Banner_DidHide";
};

}  // namespace Voltrel::Analytics
