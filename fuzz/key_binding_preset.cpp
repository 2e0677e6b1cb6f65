// libFuzzer target: the key-binding store's whole load over one preset file of arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "engine/input/InputMapping.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SavePath.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string path = KeyBindingDataStore::GetFilePath(1);
    GameSettings::instance()->KeyBindingPreset = 1;
    VeskSave::RemoveCache(path);
    engine::save::WriteFileAtomic(engine::save::ResolvePath(path),
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    KeyBindingDataStore* store = KeyBindingDataStore::instance();
    store->Load();
    // Whatever the file held, a known layout is in force and a preset file stands for the next run.
    const int layout = int(KeyBindingDataStore::KeyBindingLayoutType);
    if (layout < 0 || layout > 4 || !std::filesystem::exists(engine::save::ResolvePath(path)))
        std::abort();
    if (!engine::input::InputMapping::Get().GetPlayer(0).FindControllerMap(
            engine::input::ControllerKind::Keyboard, 0, 0))
        std::abort();
    return 0;
}
