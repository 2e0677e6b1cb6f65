// libFuzzer target: the dialog script reader on arbitrary bytes, as a dialog and as an instruction, at a
// factor picked by the first byte, with one speaker asset.

#include "fuzz/FuzzEngine.h"

#include "game/flow/dialog/DialogScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (size == 0)
        return 0;
    static const float kFactors[] = {3.0f, 1.3f, 1.0f, 9999.0f};
    const float factor = kFactors[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    DialogScript::SpeakerTable speakers;
    speakers["Toast"] = {"Toast", 0.08f, engine::Color::white()};
    for (const auto& entry : DialogScript::BuildData(bytes, factor, speakers, "fuzz"))
        if (entry.showText.size() > bytes.size() || !(entry.speed > 0))
            __builtin_trap();
    if (DialogScript::BuildDataByInstructionString(bytes, factor).size() != 1)
        __builtin_trap();
    DialogScript::GetTime(bytes);
    return 0;
}
