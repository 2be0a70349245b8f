// One condition bar of the redeem view: a value against its target, with the label of its kind.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CurrencyProgressbar : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel>  CurrencyProgressbar";

    engine::Ref<engine::Text> _progressbarText;
    // Labels: 0 money or level, 1 active days, 2 videos.
    std::array<engine::Ref<engine::SceneObject>, 3> _textType;
    double _myCash = 0;
    engine::Ref<engine::Text> _currencyMoneyText, _activeDayText, _parShowAdNumbeText, _iphone12Text;
    engine::Ref<engine::Image> _rogressbarImg;

    // Each returns whether the value reached the target.
    bool SetCurrencyMoney(const std::string& c, double target);
    bool SetActiveDay(int target);
    bool SetShowAdNumber(int target);
    bool SetShowAdNumber(int showAd, int value);
    bool SetLevel(float target);
    void SetAllText();

private:
    bool show(size_t label, double value, double target, const std::string& barText);
};

}  // namespace Voltrel::CashOut
