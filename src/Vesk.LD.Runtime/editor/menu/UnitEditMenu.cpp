#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void UnitEditMenu::ShowAtMousePos() {
    gameObject()->SetActive(true);
    transform()->SetPosition(engine::Input::mousePosition());
}

void UnitEditMenu::UpdateByUnit(Unit* unit) {
    selectUnit = unit;
}

void UnitEditMenu::ShowGroupMenu() {
    Exit(true);
}

void UnitEditMenu::ShowSelectUnitMenu(const std::vector<engine::Ref<Unit>>& /*units*/) {}

void UnitEditMenu::ScaleUpEditMenu(bool /*delayDrawRefLine*/) {}

void UnitEditMenu::Exit(bool clearSelected) {
    engine::PlayTrace::Write("editor", "menu close");
    if (clearSelected)
        selectUnit = nullptr;
}
