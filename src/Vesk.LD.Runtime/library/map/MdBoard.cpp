#include "Vesk.LD.Runtime/library/map/MdBoard.h"

#include "engine/core/StaticReset.h"

bool MdBoard::ShowFocus = false;

namespace {
[[maybe_unused]] const bool kReset = engine::StaticReset::Register([] { MdBoard::ShowFocus = false; });
}
