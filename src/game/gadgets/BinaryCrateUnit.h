#pragma once
// The level unit of a binary crate: a crate whose sub type is stored under "toggle type" (1 is
// "positive", any other value "negetive") and shown at once.

#include "Vesk.LD.Runtime/model/Unit.h"

#include <string>

class BinaryCrate;

class BinaryCrateUnit : public Unit {
public:
    static constexpr const char* TOGGLE_TYPE = "toggle type";
    static constexpr const char* POSITIVE = "positive";
    static constexpr const char* NEGETIVE = "negetive";

    engine::Ref<BinaryCrate> binaryCrate;

    void EnterPlayState() override;
    void ResetState() override;
    void EnterPreviewState() override { ResetState(); }
    void SetToggleStateData(const std::string& key, int toggleIndex) override;

    // The stored rule: 1 gives "positive", any other index "negetive".
    static const char* SubTypeOfStoredIndex(int toggleIndex) {
        return toggleIndex == 1 ? POSITIVE : NEGETIVE;
    }
    static void RegisterTemplate();
};
