// libFuzzer target: a shipped key preset ("input/presets/Keymap N.json" of the content) of arbitrary
// bytes, read and put in force as choosing that preset does. Whatever the file holds, a known layout
// and a keyboard map stand afterwards.

#include "fuzz/FuzzEngine.h"

#include "engine/input/InputMapping.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    // The catalogue of actions was read from the real content; the presets come from a scratch one.
    static const std::filesystem::path content = [] {
        (void)engine::input::InputMapping::Get();
        const auto folder =
            std::filesystem::temp_directory_path() / ("zuri-fuzz-presets-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / KeyBindingDataStore::BUILT_IN_FOLDER);
        setenv("ZURI_CONTENT_DIR", folder.c_str(), 1);
        return folder;
    }();
    {
        std::ofstream out(KeyBindingDataStore::GetBuiltInPath(1), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    KeyBindingDataStore::instance()->LoadBuiltIn(1);
    const int layout = int(KeyBindingDataStore::KeyBindingLayoutType);
    if (layout < 0 || layout > 4)
        std::abort();
    if (!engine::input::InputMapping::Get().GetPlayer(0).FindControllerMap(
            engine::input::ControllerKind::Keyboard, 0, 0))
        std::abort();
    return 0;
}
