#pragma once
// A platform: a wall kind of its own type.

#include "Vesk.LD.Runtime/model/WallUnit.h"

class PlatformUnit : public WallUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Platform";
    static void RegisterTemplate();
};
