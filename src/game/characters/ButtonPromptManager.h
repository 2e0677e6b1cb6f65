#pragma once
// Replaces the action tags of a text (<action="Jump">) with inline sprite glyphs of what the player
// has bound for the controller in use, or of both keyboard and pad in the duo layout.

#include "game/characters/ZuriInputManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::input {
struct ElementMap;
}

class ButtonPromptManager {
public:
    static constexpr const char* LABEL_ACTION_FORMAT = "<action=\"{0}\">";
    static constexpr const char* LABEL_SPRITE_FORMAT = "<sprite name={0}>";
    static constexpr const char* SLASH_CONCAT = "{0}/{1}";

    // One tag's action key: where it starts and its length in the text.
    struct TagMatch {
        size_t start;
        size_t length;
    };
    // The action keys of every tag in text order: after each `<action="` the shortest text up to the
    // next `">` on the same line; the search goes on after the key, so a tag opened inside a key is
    // part of that key. Appends to `out`, which it clears first.
    static void FindActionTags(std::string_view text, std::vector<TagMatch>& out);

    static std::string GetFormatString(const std::string& text, bool forceUseActiveController = false);
    static std::string GetTranslationFormatString(const std::string& term);
    // Each line translated and formatted by itself, each followed by a line break, the last too.
    static std::string GetTranslationFormatStrings(const std::string& terms);

    static std::string GetActionSpriteForKeyWithFallBackAndMerge(const std::vector<std::string>& actions,
                                                                 const std::string& actionKey,
                                                                 ButtonPromptType kind);
    static std::string GetActionSpriteForKey(const std::vector<std::string>& actions, ButtonPromptType kind);
    static std::string GetActionSpriteForKey(const std::vector<std::string>& actions);
    static const engine::input::ElementMap* GetFirstElementMapWithAction(std::string_view action,
                                                                         ButtonPromptType kind);
    static const engine::input::ElementMap* GetFirstElementMapWithAction(std::string_view action);
    // The glyph of one bound element; empty for none.
    static std::string GetActionSpriteFromAEM(const engine::input::ElementMap* elementMap);
    // Each space-separated sprite name as an unquoted sprite tag, concatenated.
    static std::string GetActionSpriteStr(const std::string& text);
};
