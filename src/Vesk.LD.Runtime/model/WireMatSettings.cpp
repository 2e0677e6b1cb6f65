/*
 * Builds the default wire materials, one slot at a time, from plain unlit colours. Each slot gets
 * a new material object, so changing one leaves the others as they are.
 */
#include "Vesk.LD.Runtime/model/WireMatSettings.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/render/Material.h"

namespace {

// Makes a slot with a single material, filed under the default theme's key; the name goes to the
// material.
MaterialThemeListEntry Plain(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", name);
    material->SetColor(color);
    return {0, {{TileThemeManager::DefaultTheme, std::move(material)}}};
}

} // namespace

std::shared_ptr<WireMatSettings> WireMatSettings::Default() {
    auto settings = std::make_shared<WireMatSettings>();
    // Each lit colour is used for both the head and the body, so a lit wire has one colour along
    // its whole length.
    const engine::Color kitty(0.35f, 0.75f, 1.0f, 1.0f), toast(1.0f, 0.75f, 0.25f, 1.0f);
    settings->shellMatSlot = Plain("Wire Shell", {0.55f, 0.55f, 0.6f, 1.0f});
    settings->headLightOffMatSlot = Plain("Wire Head Off", {0.25f, 0.25f, 0.28f, 1.0f});
    settings->headLightOnKittyMatSlot = Plain("Wire Head Kitty", kitty);
    settings->headLightOnToastMatSlot = Plain("Wire Head Toast", toast);
    settings->bodyLightOffFrontMatSlot = Plain("Wire Body Off Front", {0.3f, 0.3f, 0.33f, 1.0f});
    settings->bodyLightOffBackMatSlot = Plain("Wire Body Off Back", {0.22f, 0.22f, 0.25f, 1.0f});
    settings->bodyLightOnKittyMatSlot = Plain("Wire Body Kitty", kitty);
    settings->bodyLightOnToastMatSlot = Plain("Wire Body Toast", toast);
    return settings;
}
