/*
 * Switches an end's mark on or off by its style.
 */
#include "Vesk.LD.Runtime/model/WireHeadUnit.h"

#include "engine/core/GameObject.h"

void WireHeadUnit::SetHeadStyle(int styleIndex) {
    if (engine::GameObject* mark = visual.Get())
        mark->SetActive(styleIndex == 1);
}
