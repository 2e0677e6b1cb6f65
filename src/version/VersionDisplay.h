#pragma once
// Shows the build's version in a plain label.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "version/VersionDisplayBase.h"

class VersionDisplay final : public VersionDisplayBase {
public:
    engine::Ref<engine::ui::Text> text;

protected:
    void SetLabel(const std::string& value) override;
};
