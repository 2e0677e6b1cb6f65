/*
 * Turns a kind's default entries into integer dictionaries, either new or topped up in place.
 */
#include "Vesk.LD.Runtime/model/UnitDefault.h"

std::shared_ptr<UnitIntDict> UnitDefault::GetIntDict() const {
    auto dict = std::make_shared<UnitIntDict>();
    // When two entries share a key, try_emplace keeps the first.
    for (const IntDataEntry& entry : dataEntries)
        dict->try_emplace(entry.key, entry.value);
    return dict;
}

std::shared_ptr<UnitIntDict> UnitDefault::GetModIntDict(std::shared_ptr<UnitIntDict> dict) const {
    if (!dict)
        return nullptr;
    for (const IntDataEntry& entry : dataEntries)
        dict->try_emplace(entry.key, entry.value);
    return dict;
}
