/*
 * Stores the inverse of the target's active state: a shown object stores false, so stateOn true
 * hides it and false shows it again.
 */
#include "DrumelRunTime/ModelFlicker.h"

#include "engine/core/GameObject.h"

void ModelFlicker::StoreState() {
    if (engine::GameObject* target = go.Get())
        isActive = !target->activeSelf();
}

void ModelFlicker::UpdateState() {
    if (engine::GameObject* target = go.Get())
        target->SetActive(stateOn == isActive);
}
