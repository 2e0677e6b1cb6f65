#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"

#include "engine/core/GameObject.h"

void MdToolBarUi::EnterEdit() {
    gameObject()->SetActive(true);
}

void MdToolBarUi::ExitEdit() {
    gameObject()->SetActive(false);
}
