#include "Vesk.LD.Runtime/model/LdCursor.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

engine::Ref<LdCursor> LdCursor::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] { LdCursor::instance = nullptr; });
} // namespace

void LdCursor::Select(const GridRect& rect) {
    if (LdCursor* cursor = instance.Get()) {
        cursor->sizeInCells = rect.size();
        cursor->worldCentre = rect.GetWorldPos();
    }
}

void LdCursor::SetBorderValid(bool valid) {
    if (LdCursor* cursor = instance.Get()) {
        cursor->borderValid = valid;
        cursor->borderValidFrame = engine::Time::frameCount();
    }
}

void LdCursor::Hide() {
    if (LdCursor* cursor = instance.Get())
        cursor->hiddenFrame = engine::Time::frameCount();
}

bool LdCursor::isBorderValidThisFrame() const {
    return borderValidFrame == engine::Time::frameCount() && borderValid;
}

bool LdCursor::isHiddenThisFrame() const {
    return hiddenFrame == engine::Time::frameCount();
}
