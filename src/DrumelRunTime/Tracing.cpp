/*
 * Sets up a position constraint on the follower and fades its weight from 0 to 1. A repeated call
 * reuses both components and starts the blend again from the current position.
 */
#include "DrumelRunTime/Tracing.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/PositionConstraint.h"
#include "tween/TweenExtSystem.h"

engine::Tween& Tracing::To(engine::Transform* follower, engine::Transform* source) {
    Tracing* tracing = GameUtil::GetOrAddComponent<Tracing>(follower->gameObject());
    tracing->source = source;
    tracing->InitConstraint();
    return TweenExtSystem::TweenWeight(tracing->posConstraint.Get(), 1.0f);
}

void Tracing::InitConstraint() {
    engine::PositionConstraint* constraint =
        GameUtil::GetOrAddComponent<engine::PositionConstraint>(gameObject());
    posConstraint = constraint;
    constraint->SetEnabled(true);
    constraint->translationAtRest = transform()->position();
    // Slot 0 must exist before it is written below; further sources in the list stay untouched.
    if (constraint->sources.empty())
        constraint->AddSource({});
    constraint->sources[0] = engine::ConstraintSource{source, 1.0f};
    constraint->weight = 0.0f;
    constraint->locked = true;
    constraint->constraintActive = true;
}
