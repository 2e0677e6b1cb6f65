/*
 * Draws a unit type as its sprite or, where it has none, as a coloured plate with its name on it.
 * Show chooses between the two and takes the plate's colour from ColorOf and its text from
 * LabelOf.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUnitIcon.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace LdUnitIcon {

// The high bits choose the hue and the low byte the brightness. Type 0x0203 has catalogue 2 and
// index 3: hue 0.74, brightness 0.85 - 0.24 = 0.61. Brightness repeats every five indexes.
engine::Color ColorOf(UnitType type) {
    const auto value = static_cast<uint32_t>(type);
    const uint32_t catalogue = value >> 8;
    const uint32_t index = value & 0xFF;
    // Catalogue numbers run 1 to 31; 0.37 of a turn apart keeps consecutive ones far apart in hue.
    float hue = static_cast<float>(catalogue) * 0.37f;
    // Drops the whole turns and keeps the fraction: catalogue 3 gives 1.11, so hue 0.11.
    hue -= static_cast<float>(static_cast<int>(hue));
    const float value01 = 0.85f - 0.08f * static_cast<float>(index % 5);
    return engine::Color::HSVToRGB(hue, 0.55f, value01, false);
}

std::string LabelOf(UnitType type) {
    const std::string name = UnitTypeExtensions::GetName(type);
    std::string label;
    label.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char can hold.
        const auto c = static_cast<unsigned char>(name[i]);
        const auto previous = i > 0 ? static_cast<unsigned char>(name[i - 1]) : 0;
        // Only a capital right after a lower-case letter starts a new word: "BigBox2D" becomes
        // "Big Box2D".
        if (i > 0 && std::isupper(c) && std::islower(previous))
            label += ' ';
        label += name[i];
    }
    return label;
}

void Show(engine::ui::Image* image, engine::ui::Text* label, UnitType type, int themeNumber) {
    const bool shown = type != UnitType::None;
    std::shared_ptr<engine::Sprite> sprite = shown ? UnitSettings::GetSprite(type, themeNumber) : nullptr;
    if (image) {
        image->sprite = sprite;
        // White leaves the sprite's own colours untinted; None gets a fully transparent colour and
        // is disabled as well.
        image->color = !shown ? engine::Color(1, 1, 1, 0) : sprite ? engine::Color::white() : ColorOf(type);
        image->SetEnabled(shown);
    }
    if (label) {
        // The text stands in for a missing sprite, so it is emptied and disabled once there is
        // one.
        label->text = shown && !sprite ? LabelOf(type) : std::string();
        label->SetEnabled(shown && !sprite);
    }
}

} // namespace LdUnitIcon
