// Star choice and confirmation of the rating panel.
#include "board/EvaluationScript.h"

#include <algorithm>

#include "ads/CAd.h"
#include "engine/runtime/Engine.h"

// Turns star clicks into a rating and keeps the panel's picture in step with it. onStart wires the
// buttons; a star click passes its position, counted from 1, to Evaluation, which relights only
// the stars between the old and new choice. PreCount holds that choice until Confirm reads it.
void EvaluationScript::onStart() {
    auto self = engine::Ref<EvaluationScript>(this);
    if (Evaluation_Starts)
        for (size_t i = 0; i < Evaluation_Starts->childCount(); ++i) {
            engine::Button* star = Evaluation_Starts->child(i)->component<engine::Button>();
            if (!star) continue;
            buttons_group.emplace_back(star);
            star->clicked().add([self, count = static_cast<int>(i) + 1] {
                if (self) self->Evaluation(count);
            });
        }
    if (Confirm_btn) Confirm_btn->clicked().add([self] {
            if (self) self->Confirm();
        });
    if (Close_btn) Close_btn->clicked().add([] { Voltrel::Ad::CAd::Ad().ShowAdAnyway("Game", "C_Replay", {}); });
}

void EvaluationScript::light(int star, bool lit) {
    if (!Evaluation_Starts) return;
    engine::SceneObject* holder = Evaluation_Starts->child(static_cast<size_t>(star - 1));
    if (holder && holder->child(0)) holder->child(0)->setActive(lit);
}

void EvaluationScript::Evaluation(int count) {
    if (Confirm_btn && !Confirm_btn->object().activeSelf()) Confirm_btn->object().setActive(true);
    // Going from 4 to 2 darkens stars 3 and 4; going from 0 to 3 starts at 1, because light
    // subtracts one to get the child index.
    if (count < PreCount)
        for (int star = count + 1; star <= PreCount; ++star) light(star, false);
    else
        for (int star = std::max(PreCount, 1); star <= count; ++star) light(star, true);
    PreCount = count;
}

void EvaluationScript::Confirm() {
    // The request must read PreCount above 3, so 4 and 5 qualify.
    if (PreCount > 3) Voltrel::Ad::CAd::instance().RequestReview();
    object().setActive(false);
}
