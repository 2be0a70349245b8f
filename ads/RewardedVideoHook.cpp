// The paid-video hook; what the cash-out core installed lives with the running engine.
#include "ads/RewardedVideoHook.h"

#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/Tool.h"

namespace Voltrel::Ad {

namespace {

// Keeps the cash-out core's two callbacks as an engine singleton and runs them after a paid video.
// Without a running engine, Install does nothing and CashOutBool answers false. Run gets past its
// CashOutBool test only with an engine running, which is why it reads installed() there without a
// null check.
struct Installed {
    RewardedVideoHook::CashOutQuery cashOutBool;
    RewardedVideoHook::CashOutStep currencyIsUnlocking;
};

Installed* installed() { return engine::Engine::exists() ? &engine::Engine::current().singleton<Installed>() : nullptr; }

}  // namespace

void RewardedVideoHook::Install(CashOutQuery cashOutBool, CashOutStep currencyIsUnlocking) {
    if (auto* hook = installed()) *hook = {std::move(cashOutBool), std::move(currencyIsUnlocking)};
}

void RewardedVideoHook::Uninstall() { Install({}, {}); }

bool RewardedVideoHook::CashOutBool() {
    auto* hook = installed();
    return hook && hook->cashOutBool && hook->cashOutBool();
}

void RewardedVideoHook::Run() {
    QivNS::QivApi::IncShowAdNumber();
    if (!CashOutBool()) return;
    // With two names listed, both counters rise by 1 here, before the messages go out, so a
    // receiver that reads them finds the new values.
    for (const std::string& name : ToolUtil::Tool::GetStringArray("CashShowADKeys")) QivNS::QivApi::AddInt(name, 1);
    MessageCenter::DispatchMessage(CashOutInfo::AddOrderDeliveryShowAD);
    MessageCenter::DispatchMessage(CashOutInfo::IsTimeType);
    // Copied: the step may install another hook while it runs.
    const CashOutStep step = installed()->currencyIsUnlocking;
    if (step) step();
}

}  // namespace Voltrel::Ad
