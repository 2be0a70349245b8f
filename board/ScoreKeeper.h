// The score of a level: flying labels that credit it when they land, the score text and bar, and the target stamp.
#pragma once

#include <functional>
#include <string>

#include "board/model/ScoreCounter.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace board {

class ScoreKeeper {
public:
    explicit ScoreKeeper(engine::Component& owner) : _owner(owner) {}
    static constexpr double kFlight = 1.0;  // a tap label's flight to the score counter

    // Set by the scene layout.
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Slider> ScoreSlider;
    engine::Template ScoreUp;                    // the flying label
    engine::Ref<engine::SceneObject> ScoreUpFa;  // where labels fly
    engine::Ref<engine::SceneObject> TextTargetTra;
    engine::Ref<engine::SceneObject> VictoryPanelText;  // the target-reached stamp

    int Score = 0;
    float TargetScore = 0;
    ScoreCounter counter;  // Num and Numbers of the flying labels
    bool One = true;       // the bar is pinned to the target once after a pop loop
    bool OnePlay = true;   // the target stamp shows once

    // A popped group's tile: the label shows the counter's Num and credits its Numbers when it lands 1 s later.
    void tapLabel(engine::Vec3 at);
    // The hammer's tile: shows 20 (mode 2) or 1, credits Numbers when it lands 1 s later, then runs `landed`.
    void hammerLabel(engine::Vec3 at, std::function<void()> landed);
    // A leftover tile: 20 points to the score alone (not the bar) when it lands 0.5 s later.
    void bonusLabel(engine::Vec3 at);
    // Score += credit; in mode 2 the bar follows up to the target and the target stamp shows once.
    void credit(int credit);
    // End of a pop loop: the counters restart and, in mode 2, a bar past the target is pinned to it once.
    void afterPops();
    // What the labels still flying will add once they land, as the counters stand now.
    int inFlight() const;
    void refresh();
    void stampTargetReached();

private:
    void fly(engine::Vec3 at, const std::string& text, double seconds, std::function<void()> landed);

    engine::Component& _owner;
    int _tapLabels = 0;     // crediting the running counter in turn
    int _hammerLabels = 0;  // crediting the counter without moving it
    int _bonusLabels = 0;   // 20 each
};

}  // namespace board
