#pragma once
// The key-binding store's layout of the loaded preset, read by the key-binding panel and by the
// characters' button prompts. Loading and saving presets come with the key-binding panel.

enum class KeyBindingLayoutType {
    Unknown = 0,
    SingleKeyboardAndController = 1,
    DuoKeyboardAndController = 2,
    DuoKeyboard = 3,
    DuoController = 4,
};

class KeyBindingDataStore {
public:
    // Set when a preset is loaded; Unknown until then, which the prompts read as one keyboard.
    static ::KeyBindingLayoutType KeyBindingLayoutType;
};
