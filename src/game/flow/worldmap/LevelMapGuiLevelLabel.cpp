/*
 * When the marker reaches a node, shows or hides the label's root and writes the translated prompt
 * with the level name, or the name alone if there is no translation.
 */
#include "game/flow/worldmap/LevelMapGuiLevelLabel.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/flow/worldmap/LevelMapNode.h"

#include <fmt/format.h>

const engine::ListenerTable& LevelMapGuiLevelLabel::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LevelMapGuiLevelLabel::OnReachLevelMapNode>("OnReachLevelMapNode",
                                                                {GameEvent::ReachLevelMapNode}),
    };
    return table;
}

void LevelMapGuiLevelLabel::OnReachLevelMapNode(LevelMapNode* node) {
    if (!node)
        return;
    // Only the root's visibility depends on isEmpty; the text below is written either way.
    if (engine::GameObject* root = rootGo.Get())
        root->SetActive(!node->isEmpty);
    engine::ui::Text* label = mainLabel.Get();
    if (!label)
        return;
    std::string enter;
    if (engine::Localization::TryTranslate(ENTER, enter)) {
        label->text = fmt::format(LEVEL_NAME, enter, node->levelName);
        return;
    }
    // The flag limits the warning to one per label, as this handler runs for each node reached.
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("Level map label: no translation of \"{}\"; the level name shows alone", ENTER);
    }
    label->text = node->levelName;
}
