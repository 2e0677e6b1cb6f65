#pragma once
// Shows the build's version in a rich-text label.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "version/VersionDisplayBase.h"

class VersionDisplayRichText final : public VersionDisplayBase {
public:
    engine::Ref<engine::ui::Text> text;

protected:
    void SetLabel(const std::string& value) override;
};
