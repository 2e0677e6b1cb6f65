#pragma once
// A label that shows its term in the current language (the term itself where the table has none) and
// follows every language change while it is enabled.
#include "engine/core/Component.h"

#include <string>

class TermLabel : public engine::Behaviour {
public:
    std::string term;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    int callback_ = 0;
};
