/*
 * Registers a template that joins the challenge unit, its empty measure component and a hollow
 * outline on a single object. The unit overrides nothing, so its loading, saving and resetting are
 * those of the base class.
 */
#include "game/gadgets/sensors/ToastJumpDistanceChallengeUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/sensors/ToastJumpDistanceMeasure.h"

void ToastJumpDistanceChallengeUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastJumpDistanceChallenge", "ToastJumpDistanceChallenge",
                               [](engine::GameObject& object) {
                                   auto* unit = object.AddComponent<ToastJumpDistanceChallengeUnit>();
                                   unit->type = UnitType::ToastJumpDistanceChallenge;
                                   unit->distanceMeasure = object.AddComponent<ToastJumpDistanceMeasure>();
                                   // The outline is the only thing drawn for this unit; it sits on
                                   // the unit's object itself, so there is no child to keep in
                                   // step.
                                   auto* outline = object.AddComponent<engine::Rectangle>();
                                   outline->hollow = true;
                                   outline->thickness = 0.05f;
                                   outline->width = 0.8f;
                                   outline->height = 0.8f;
                                   outline->color = GadgetLook::kToastColor;
                               });
}
