// Every change funnels through apply(), so the value can never sit outside the bounds.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::setMinValue(float min) {
    if (std::isnan(min)) return;
    _min = min;
    _max = std::max(_max, _min);
    apply(_value);
}

void Slider::setMaxValue(float max) {
    if (std::isnan(max)) return;
    _max = max;
    _min = std::min(_min, _max);
    apply(_value);
}

void Slider::setValue(float value) {
    if (std::isnan(value)) return;
    apply(value);
}

void Slider::setWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    apply(_value);
}

float Slider::normalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    apply(lerp(_min, _max, std::clamp(t, 0.0f, 1.0f)));
}

void Slider::setFillImage(Image* image) {
    _fill = image;
    if (image) image->setFillAmount(normalizedValue());
}

void Slider::apply(float requested) {
    float next = std::clamp(requested, _min, _max);
    // Rounding may step past a fractional bound, so clamp once more.
    if (_wholeNumbers) next = std::clamp(std::round(next), _min, _max);
    const bool changed = next != _value;
    _value = next;
    if (Image* fill = _fill.get()) fill->setFillAmount(normalizedValue());
    if (changed) _valueChanged.notify(_value);
}

}  // namespace engine
