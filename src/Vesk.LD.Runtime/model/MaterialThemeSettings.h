#pragma once
// A settings asset of one material slot's materials per theme key.

#include "Vesk.LD.Runtime/model/MaterialThemeEntry.h"

#include <memory>
#include <string_view>
#include <vector>

struct MaterialThemeSettings {
    std::vector<MaterialThemeEntry> mats;

    std::shared_ptr<engine::Material> GetMat(std::string_view key) const { return ::GetMat(mats, key); }
};
