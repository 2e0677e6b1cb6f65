#pragma once
// A saved pose that its own object can return to: position, rotation and scale, in local or world
// terms.

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/Component.h"

#include <cstdint>

class TransformSaver : public engine::Behaviour {
public:
    static constexpr const char* FullName = "TransformSaver";

    enum Type : uint8_t { None = 0, Position = 2, Rotation = 4, Scale = 8 };

    Type types = Position;
    bool local = true;
    TransformData transformData;

    void Awake() override { Save(); }

    void Save();
    // Local values when `local` is set (so a moved parent carries the pose along), world values
    // otherwise; the scale is always the local one.
    void Load();
};
