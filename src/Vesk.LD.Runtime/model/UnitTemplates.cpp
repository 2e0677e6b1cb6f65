/*
 * Calls RegisterTemplate on each of the level model's own unit kinds in turn, keeping no state of
 * its own.
 */
#include "Vesk.LD.Runtime/model/UnitTemplates.h"

#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LevelDataUnit.h"
#include "Vesk.LD.Runtime/model/NoteUnit.h"
#include "Vesk.LD.Runtime/model/PlatformUnit.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/ToastCloneCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "Vesk.LD.Runtime/model/WireUnit.h"

// UnitSettings calls this during static initialisation and on every reset, so a RegisterTemplate
// added here must work before main and when repeated.
void UnitTemplates::RegisterAll() {
    WallUnit::RegisterTemplate();
    PlatformUnit::RegisterTemplate();
    NoteUnit::RegisterTemplate();
    HintUnit::RegisterTemplate();
    KeyReferenceUnit::RegisterTemplate();
    LevelDataUnit::RegisterTemplate();
    CameraBoundsUnit::RegisterTemplate();
    PlayerCheckPointUnit::RegisterTemplate();
    ToastCloneCheckPointUnit::RegisterTemplate();
    WireUnit::RegisterTemplate();
}
