// A value between two bounds, kept inside them whatever changes, shown by an image's fill amount.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Slider : public Component {
public:
    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    float value() const { return _value; }
    // A bound moved past the other one drags it along; the value is then clamped into the bounds.
    void setMinValue(float min);
    void setMaxValue(float max);
    // Clamped into the bounds (and rounded with whole numbers); NaN is ignored.
    void setValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool whole);
    // Position of the value between the bounds, 0 to 1 (0 when the bounds meet).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Runs with the new value, only when the value actually changes.
    ListenerList<float>& valueChanged() { return _valueChanged; }

    // The image whose fill amount follows the normalized value (usually a child named "Fill").
    Image* fillImage() const { return _fill.get(); }
    void setFillImage(Image* image);

private:
    void apply(float requested);

    float _min = 0;
    float _max = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    ListenerList<float> _valueChanged;
    Ref<Image> _fill;
};

}  // namespace engine
