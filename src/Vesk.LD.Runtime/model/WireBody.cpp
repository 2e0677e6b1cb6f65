/*
 * Chooses a wire body's lit and unlit materials from the owner's flags and the current theme, and
 * moves the lit texture each frame. SwitchToTheme fills onMat and offMat, so it has to run before
 * SetState has materials to show.
 */
#include "Vesk.LD.Runtime/model/WireBody.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void WireBody::SetState(bool value) {
    if (Wire* owner = wire.Get())
        owner->isLightOn = value;
    // The copy that scrolling made is released with its last reference when the shown one changes.
    if (engine::Renderer* renderer = mainRenderer.Get())
        renderer->SetSharedMaterial(value ? onMat : offMat);
}

void WireBody::SwitchToTheme() {
    Wire* owner = wire.Get();
    if (!owner || !owner->wireMatSettings)
        return;
    const WireMatSettings& slots = *owner->wireMatSettings;
    const std::string& key = TileThemeManager::ThemeKey;
    // Only the unlit material depends on the layer, and only the lit one on the kitty flag.
    offMat = (owner->isFront ? slots.bodyLightOffFrontMatSlot : slots.bodyLightOffBackMatSlot).GetMat(key);
    onMat = (owner->isKitty ? slots.bodyLightOnKittyMatSlot : slots.bodyLightOnToastMatSlot).GetMat(key);
    if (engine::Renderer* renderer = mainRenderer.Get()) {
        // Level editing gives the renderer an instance of its own; other modes share the theme's
        // material. A null material is passed on without being instantiated.
        if (GameLauncher::GameMode == GameMode::LdEditLevel)
            renderer->SetMaterial(offMat ? offMat->Instantiate() : nullptr);
        else
            renderer->SetSharedMaterial(offMat);
    }
}

void WireBody::Update() {
    Wire* owner = wire.Get();
    engine::Renderer* renderer = mainRenderer.Get();
    if (!owner || !owner->isLightOn || !renderer)
        return;
    auto material = renderer->material();
    const char* mainTexture = material->mainTextureName();
    const engine::Vector2 offset = material->GetTextureOffset(mainTexture);
    // Scaled by frame time: at speed 0.5 and direction 1, a frame of 0.02 s adds 0.01 to the
    // vertical offset, and direction -1 subtracts it.
    const float step = engine::Time::deltaTime() * owner->scrollSpeed * owner->scrollDirection;
    material->SetTextureOffset(mainTexture, {offset.x, offset.y + step});
}
