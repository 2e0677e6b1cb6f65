#pragma once
// The unit that carries the loaded level's record. It is never stored as a unit of the level.

#include "Vesk.LD.Runtime/model/Unit.h"

#include <memory>

struct LevelData;

class LevelDataUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Level Data";

    std::shared_ptr<LevelData> data;

    static void RegisterTemplate();
};
