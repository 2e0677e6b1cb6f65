#include "game/gadgets/WallPasserTrigger.h"

void WallPasserTrigger::ManualEnter(PlayerToast* /*toast*/) {
    ++enterCount_;
}
