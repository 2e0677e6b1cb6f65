#pragma once
// A glass wall: a wall whose collider carries the tag "Glass", by which the toast's state record
// knows it touches glass.

#include "Vesk.LD.Runtime/model/WallUnit.h"

class GlassUnit : public WallUnit {
public:
    static constexpr const char* TAG = "Glass";

    static void RegisterTemplate();
};
