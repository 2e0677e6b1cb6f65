// libFuzzer target: the button prompt data reader on arbitrary bytes, then its lookups and the tag
// scanner over the same bytes.

#include "fuzz/FuzzEngine.h"

#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Installs the parsed data as the shared instance, then queries the static lookups with that
// data's own keys, and finally reuses the same raw bytes as prompt text for the tag scanner and
// the formatter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ButtonPromptData::UseInstance(ButtonPromptData::Parse(bytes, "fuzz.json"));
    const ButtonPromptData& read = *ButtonPromptData::Instance;
    for (const auto& entry : read.mainData)
        for (int kind = 0; kind < 4; ++kind)
            ButtonPromptData::GetPromptByAction(entry.key, ButtonPromptType(kind));
    for (const auto& entry : read.keycodeDataList)
        for (const auto& pair : entry.values)
            ButtonPromptData::GetKeyGlyph(entry.key, pair.key);
    std::vector<ButtonPromptManager::TagMatch> matches;
    ButtonPromptManager::FindActionTags(bytes, matches);
    // A match must end within the input: at size 10, start 8 with length 3 gives 11 and traps.
    for (const auto& match : matches)
        if (match.start + match.length > size)
            __builtin_trap();
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    ButtonPromptManager::GetFormatString(std::string(bytes));
    // This static outlives the call, so leaving it at Touch would carry over into the next input's
    // run.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    return 0;
}
