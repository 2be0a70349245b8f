// Texts the redeem views share: the tips and the remaining-time format.
#pragma once

#include <chrono>
#include <string>

namespace ToolUtil {
class LanguageTool;
}

namespace Voltrel::CashOut::RedeemTexts {

inline constexpr const char* kNotReached = "Have not reach the goal yet.";
inline constexpr const char* kSkipTip = "Skip ads, lose rewards.";
inline constexpr const char* kNoAdTip = "Ad is not ready, please try again later.";
inline constexpr const char* kRequestFailed = "The redeem request failed, please try again later.";
inline constexpr const char* kDeliveryTime = "Order Delivery Time:";
inline constexpr const char* kRequestWaiting = "Your redeem request is waiting for the server.";
inline constexpr const char* kDeclined = "Your redeem was declined and the amount is back in your balance.";

// Total hours, minutes and seconds without leading zeros: "1h5m7s"; a negative span reads "0h0m0s".
std::string Remaining(std::chrono::seconds left);
// "Order Delivery Time:" and, in colour 1 of `tool` (a warm yellow without one), " " + the remaining time.
std::string DeliveryTime(std::chrono::seconds left, const ToolUtil::LanguageTool* tool);
// Shows a tip in the current language.
void Tip(const char* english);
// Plays a rewarded video for the redeem views; completion needs nothing more, since the paid-video hook counts it.
void WatchVideo();

}  // namespace Voltrel::CashOut::RedeemTexts
