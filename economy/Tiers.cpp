// Tier list: the pages' listing rules and the conditions view's video target.
#include "economy/Tiers.h"

#include <algorithm>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutManager.h"
#include "cashout/PreferenceKey.h"
#include "cashout/wallet/NewCurrencyTypeView.h"
#include "reward/store/QivAchievementManager.h"

namespace economy {
namespace {

using Voltrel::CashOut::CashOutCurrency;

// The last "show_ad_number" condition decides; a tier without one is met at once.
int phaseOneVideos(const QivNS::QivItem& item) {
    // Stays 0 when no condition matches, which makes the tier need no videos.
    int target = 0;
    for (const auto& condition : item.conditions)
        if (condition.name == QivNS::QivAchievementManager::SHOW_AD_NUMBER) target = condition.value;
    return target;
}

}  // namespace

const std::vector<std::string>& CashCurrencies() {
    // Built on the first call and kept for the program's life, so callers may hold the returned
    // reference.
    static const std::vector<std::string> names{std::string(CashOutCurrency::Currency_PayPal),
                                                std::string(CashOutCurrency::Currency_Amazon),
                                                std::string(CashOutCurrency::Currency_BTC)};
    return names;
}

// Walks the currencies in configuration order and keeps each one's items in order, so a tier's
// index is also its position in the configured item list.
std::vector<FollowedTier> TiersOf(const QivNS::QivConfig& config) {
    std::vector<FollowedTier> tiers;
    for (const auto& currency : config.currencyMap) {
        // Decides both whether the listing limit applies and whether the tier's redeem flow is
        // followed.
        const bool page = std::find(CashCurrencies().begin(), CashCurrencies().end(), currency.currency) !=
                          CashCurrencies().end();
        const std::size_t listed = currency.currency == CashOutCurrency::Currency_BTC
                                       ? Voltrel::CashOut::NewCurrencyTypeView::kListedBtcTiers
                                       : Voltrel::CashOut::NewCurrencyTypeView::kListedTiers;
        // The limit binds page currencies only: with a limit of 4 and 6 items, a page yields
        // indexes 0 to 3, while a currency without a page yields all 6.
        for (std::size_t i = 0; i < currency.items.size() && (!page || i < listed); ++i) {
            const auto& item = currency.items[i];
            tiers.push_back({currency.currency, static_cast<int>(i), item.name, item.value, phaseOneVideos(item), page,
                             false});
        }
        // The all-balance tier follows PayPal's own tiers and exists only if PayPal has items. Its
        // video target is a fixed constant because no configured item, and so no condition list,
        // stands behind it.
        if (currency.currency == CashOutCurrency::Currency_PayPal && !currency.items.empty())
            tiers.push_back({currency.currency, Voltrel::CashOut::PreferenceKey::AllBalanceTier, "AllAmount", 0,
                             Voltrel::CashOut::CashOutManager::kTemporaryADCount, true, true});
    }
    return tiers;
}

}  // namespace economy
