#pragma once
// Lays its own rectangle over another's: each time it is enabled it waits for the end of the frame
// (the layout has been rebuilt) and copies the target's anchors, position, size and pivot.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

class CopyRectTransform : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> targetTF;
    engine::Ref<engine::ui::RectTransform> thisTF;

    void Awake() override;
    void OnEnable() override;
    // The copy itself, at once.
    void Copy();
    static void CopyRect(const engine::ui::RectTransform& from, engine::ui::RectTransform& to);

private:
    engine::Task<void> CopyAtEndOfFrame();
};
