/*
 * Dresses one end of a wire for the current theme and switches its light and layer. SwitchToTheme
 * looks up the materials and puts them on both layers, SetState then swaps the light's material,
 * and SetLayer decides which layer object is active.
 */
#include "Vesk.LD.Runtime/model/WireHead.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace {

// Gives the renderer its own instance while a level is edited and the shared material otherwise.
void Show(engine::Renderer* renderer, const std::shared_ptr<engine::Material>& material) {
    if (!renderer)
        return;
    if (GameLauncher::GameMode == GameMode::LdEditLevel)
        renderer->SetMaterial(material ? material->Instantiate() : nullptr);
    else
        renderer->SetSharedMaterial(material);
}

} // namespace

void WireHead::SetState(bool value) {
    Wire* owner = wire.Get();
    if (owner)
        owner->isLightOn = value;
    // Only the light of the wire's current layer changes, so isFront must be up to date before
    // this call; with no owner the back light is used.
    const bool front = owner && owner->isFront;
    if (engine::Renderer* light = (front ? frontLightRenderer : backLightRenderer).Get())
        light->SetSharedMaterial(value ? onMat : offMat);
}

void WireHead::SwitchToTheme() {
    Wire* owner = wire.Get();
    if (!owner || !owner->wireMatSettings)
        return;
    const WireMatSettings& slots = *owner->wireMatSettings;
    const std::string& key = TileThemeManager::ThemeKey;
    offMat = slots.headLightOffMatSlot.GetMat(key);
    onMat = (owner->isKitty ? slots.headLightOnKittyMatSlot : slots.headLightOnToastMatSlot).GetMat(key);
    const auto shell = slots.shellMatSlot.GetMat(key);
    // Both layers are dressed, the inactive one too, so SetLayer has only to toggle the objects.
    Show(frontShellRenderer.Get(), shell);
    Show(backShellRenderer.Get(), shell);
    Show(frontLightRenderer.Get(), offMat);
    Show(backLightRenderer.Get(), offMat);
}

void WireHead::SetLayer(bool isFront) {
    if (engine::GameObject* front = frontGO.Get())
        front->SetActive(isFront);
    if (engine::GameObject* back = backGO.Get())
        back->SetActive(!isFront);
}
