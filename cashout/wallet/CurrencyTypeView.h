// The older fixed-layout tier list: nothing asks it to build a list, so only its two message handlers act.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "reward/store/QivItem.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::CashOut {

class CurrencyCountDown;

class CurrencyTypeView : public engine::Component {
public:
    std::string _currencyType;
    std::vector<QivNS::QivItem> _prizeItemList;
    engine::Ref<CurrencyCountDown> _currencyCountDown;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void OnSendReviewByItem(const MessageEntity*);
    void OnIsTimeType(const MessageEntity*);
    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
