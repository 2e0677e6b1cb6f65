#pragma once
// A set of dialog entries shown together; what kind of dialog it is decides who reacts to it.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

enum class DialogType : int32_t { Unknown = 0, Dialog = 1, Hint = 2, Instruction = 3 };

enum class DialogSingleEntryType : int32_t {
    Text = 0,
    KittyEmoji = 1,
    ZizeriEmoji = 2,
    CameraLook = 3,
    TriggerEvent = 4,
    Delay = 5
};

struct DialogSingleEntry {
    DialogSingleEntryType entryType = DialogSingleEntryType::Text;
    std::string character;
    std::string showText;
    // Filled by the display when the line is typed.
    float duration = 0;
    float delay = -1;
    float speed = 1;
    // Carried along for completeness; a hint source reads its time from the raw text itself.
    float time = -1;
    float secPerChar = 0.05f;
    engine::Color color = engine::Color::white();
    bool showSpeaker = true;
    int32_t emojiIndex = -1;
    engine::Vector2 cameraLookOffset;
    std::string triggerEvent;

    // How long typing `count` characters takes: `secPerChar` × count ÷ `speed`, a speed that is not
    // positive counting as 1. Answers it and stores it in `duration`.
    float CalculateDuration(int count);
};

struct DialogEntrySet {
    std::vector<DialogSingleEntry> entries;
    bool shouldLoop = false;
    bool inputControlContinue = true;
    engine::Vector3 sourcePosition;
    DialogType type = DialogType::Unknown;
};

// "set(type=Dialog,entries=3,loop=false,continue=true)": how a shown set reads in the play trace.
std::string FormatForTrace(const DialogEntrySet* set);
