#pragma once
// The level unit of the toast-jump distance challenge: it exists in levels and files and nothing
// more.

#include "Vesk.LD.Runtime/model/Unit.h"

class ToastJumpDistanceMeasure;

class ToastJumpDistanceChallengeUnit : public Unit {
public:
    engine::Ref<ToastJumpDistanceMeasure> distanceMeasure;

    static void RegisterTemplate();
};
