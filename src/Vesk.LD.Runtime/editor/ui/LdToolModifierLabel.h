#pragma once
// The label that names the modifier key being held: shown from a modifier's press until any
// modifier's release. Releases are read first, so a release and another modifier's press in one
// frame leave the label shown with the pressed one; of several pressed in one frame the first in
// the order picker, delete, align, move, clone decides.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class LdInputManager;
class LdToolControl;

class LdToolModifierLabel : public engine::Behaviour {
public:
    static constexpr const char* MOD_PICK = "Pick";
    static constexpr const char* MOD_DELETE = "Delete";
    static constexpr const char* MOD_ALIGN = "Align";
    static constexpr const char* MOD_SUB_SELECT = "Select";
    static constexpr const char* MOD_CLONE = "Clone";

    engine::Ref<LdToolControl> ldTool;
    engine::Ref<engine::ui::Image> bgImg;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<LdInputManager> input;

    void Start() override;
    void Update() override;
    bool IsShown() const;

private:
    void SetShown(bool state);
};
