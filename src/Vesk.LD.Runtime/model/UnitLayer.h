#pragma once
// The level's grid layers, one bit each, and masks of them: which layers a lookup sees and which
// layers a unit may not overlap.

#include "engine/events/EventEnum.h"

#include <cstdint>
#include <string>

// clang-format off
#define UNIT_LAYER_VALUES(X) \
    X(None, 0) X(Base, 2) X(BaseGate, 4) X(Player, 8) X(BaseTrigger, 16) X(Wall, 1024) X(Tube, 2048) \
    X(Note, 4096) X(Zone, 8192) X(DecorationBack, 16384) X(CameraBounds, 1048576)
#define UNIT_LAYER_MASK_VALUES(X) \
    X(None, 0) X(Base, 2) X(BaseGate, 4) X(Player, 8) X(BaseTrigger, 16) X(Wall, 1024) X(Tube, 2048) \
    X(Note, 4096) X(Zone, 8192) X(DecorationBack, 16384) X(CameraBounds, 1048576) X(All, -1) X(Movable, -1)
// clang-format on
ENGINE_ENUM(UnitLayer, UNIT_LAYER_VALUES)
ENGINE_ENUM(UnitLayerMask, UNIT_LAYER_MASK_VALUES)

constexpr UnitLayerMask operator|(UnitLayerMask a, UnitLayerMask b) {
    return static_cast<UnitLayerMask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr UnitLayerMask operator|(UnitLayerMask a, UnitLayer b) {
    return static_cast<UnitLayerMask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr UnitLayerMask operator|(UnitLayer a, UnitLayer b) {
    return static_cast<UnitLayerMask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr UnitLayerMask ToMask(UnitLayer layer) {
    return static_cast<UnitLayerMask>(static_cast<int32_t>(layer));
}

struct UnitLayerExtensions {
    UnitLayerExtensions() = delete;

    // "Layer " and the layer's member name ("Layer Base"): the name of the layer's scene object.
    static std::string GetName(UnitLayer layer);
    // Every bit of the layer is in the mask, so None is in every mask.
    static constexpr bool Contains(UnitLayerMask mask, UnitLayer layer) {
        return (static_cast<uint32_t>(layer) & ~static_cast<uint32_t>(mask)) == 0;
    }
};
