// Banner requests follow the game view's visibility.
#include "ads/BannerView.h"

#include "ads/CAd.h"
#include "analytics/CData.h"
#include "analytics/CDataEvenName.h"

namespace Voltrel::Ad {

// Turns the game view's enabling and disabling into banner requests; the isOK test keeps a view
// shown early from starting the back end through Ad().
void BannerView::onEnable() {
    Voltrel::Analytics::CData::LogEvent(Voltrel::Analytics::CDataEvenName::C_Play);
    if (CAd::instance().isOK) CAd::Ad().ShowBannerAd(kScene, kPosition);
}

void BannerView::onDisable() {
    if (CAd::instance().isOK) CAd::Ad().HideBannerAd(kScene, kPosition);
}

}  // namespace Voltrel::Ad
