#pragma once
// A flicker of an object's visibility: the on-phase shows a hidden object and hides a shown one. It
// may switch off its own object; its tweens go on regardless.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ModelFlicker : public Flicker {
public:
    static constexpr const char* FullName = "ModelFlicker";

    engine::Ref<engine::GameObject> go;
    bool isActive = false;

    void StoreState() override;
    void UpdateState() override;
};
