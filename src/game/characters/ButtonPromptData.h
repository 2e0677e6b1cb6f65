#pragma once
// The button prompts' glyph tables: prompt texts by controller kind, the input actions behind a
// prompt action, fallbacks, the glyph of each key or pad element by hardware, the merges of glyph
// runs and the key-binding rows. One shared instance, read from "Misc/Button Prompt Data".

#include "game/characters/ZuriInputManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class SpriteSheet;
}

class ButtonPromptData {
public:
    static constexpr const char* RESOURCE_PATH = "Misc/Button Prompt Data";
    static constexpr const char* GENERAL = "general";
    static constexpr const char* LABEL_SPRITE_FORMAT = "<sprite name=\"{0}\">";
    static constexpr const char* LABEL_KEYBOARD_FORMAT = "KB {0}";

    struct ButtonPromptDataEntry {
        std::string key;
        std::vector<std::string> values;
    };
    struct ButtonPromptDataEntrySingle {
        std::string key;
        std::string value;
    };
    struct ButtonPromptDataDict {
        std::string key;
        std::vector<ButtonPromptDataEntrySingle> values;
    };

    std::vector<ButtonPromptDataEntry> mainData;
    std::vector<ButtonPromptDataEntry> actionToInputList;
    std::vector<ButtonPromptDataEntry> actionFallbackList;
    std::vector<ButtonPromptDataDict> keycodeDataList;
    std::vector<ButtonPromptDataEntry> keyBindingList;
    std::vector<ButtonPromptDataEntrySingle> nameTohardwareTypeGuidList;
    std::vector<ButtonPromptDataEntrySingle> spriteStringMergeList;

    static std::shared_ptr<ButtonPromptData> Instance;

    // Reads the asset's text; a damaged text gives empty tables and one error naming `label`.
    static std::shared_ptr<ButtonPromptData> Parse(std::string_view text, const std::string& label);
    // Whether `text` is a hardware type id: lower-case hex digits in groups of 8-4-4-4-12.
    static bool IsHardwareId(std::string_view text);

    static void TryInit();
    static void ForceInit();
    // Uses `data` as the instance (tests and tools), indexing it at once.
    static void UseInstance(std::shared_ptr<ButtonPromptData> data);

    static std::string GetPromptByAction(const std::string& key, ButtonPromptType kind);
    // Null when the key has none.
    static const std::vector<std::string>* GetInputActions(const std::string& action);
    static const std::vector<std::string>* GetFallBackActions(const std::string& action);
    // Without a hardware id (empty) only "general" is read. A pad's `layout` ("xbox",
    // "playstation", "nintendo"; "generic" and empty read as none) is looked at after its own
    // hardware id and before "general", so one entry serves every pad of a maker.
    static std::string GetKeyGlyph(const std::string& keyName, const std::string& hardwareId,
                                   const std::string& layout = {});
    // Whether `text` names a pad layout that a glyph pair may give instead of a hardware.
    static bool IsPadLayoutName(std::string_view text);
    static std::string GetSpriteStringMerge(const std::string& glyphs);
    static std::vector<std::string> GetKeyBinding(const std::string& key);
    // The "Button Glyphs" sheet that draws the glyph names of the tables, loaded once.
    static std::shared_ptr<engine::SpriteSheet> GlyphSheet();

private:
    void Index();
    std::unordered_map<std::string, const std::vector<std::string>*> mainDict_, actionToInputDict_,
        actionFallbackDict_, keyBindingDict_;
    // Key to its (hardware, sprite) pairs in list order, hardware names replaced by their ids.
    std::unordered_map<std::string, std::vector<ButtonPromptDataEntrySingle>> keycodeDataDict_;
    std::unordered_map<std::string, std::string> hardwareTypeGuidToNameDict_, spriteStringMergeDict_;
};
