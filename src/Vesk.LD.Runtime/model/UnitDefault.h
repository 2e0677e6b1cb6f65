#pragma once
// A unit kind's default integer properties, referenced by the kind's template.

#include "Vesk.LD.Runtime/model/UnitData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IntDataEntry {
    std::string key;
    int32_t value = 0;
};

struct UnitDefault {
    std::vector<IntDataEntry> dataEntries;

    // A new dictionary of every entry, in order.
    std::shared_ptr<UnitIntDict> GetIntDict() const;
    // Adds the entries the dictionary lacks (existing values stay); none stays none.
    std::shared_ptr<UnitIntDict> GetModIntDict(std::shared_ptr<UnitIntDict> dict) const;
    // Assets are made only by the authoring tools.
    static std::shared_ptr<UnitDefault> Create(const std::string&) { return nullptr; }
};
