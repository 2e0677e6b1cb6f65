/*
 * Sets up an exit portal in red with a base below it, and decides at play start whether it is
 * open. The toggle sets the unlock flag and shows the base to match. The shapes, trigger and
 * closed cross come from ExitPortalUnit::BuildPortal, so a change there alters both portals.
 */
#include "game/gadgets/exits/RedPortalUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/exits/ExitPortalUnit.h"

namespace {
constexpr engine::Color kRingOuter = GadgetLook::kNegativeColor;
constexpr engine::Color kRingInner{1.0f, 0.65f, 0.6f, 1};
} // namespace

void RedPortalUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_CHECK_ZIZERI)
        return;
    if (ExitPortal* portal = exitPortal.Get()) {
        portal->checkZizeriUnlock = toggleIndex == 1;
        // While the engine is playing, the first such call also detaches the base, even when it
        // hides it.
        portal->SetZizeriBaseVisual(toggleIndex == 1);
    }
}

void RedPortalUnit::ResetState() {
    if (ExitPortal* portal = exitPortal.Get())
        portal->Reset();
}

void RedPortalUnit::EnterPlayState() {
    Unit::EnterPlayState();
    ExitPortal* portal = exitPortal.Get();
    if (!portal)
        return;
    // The order of the cases matters. A source wins over the unlock flag, so a wired portal starts
    // closed even if the feature is there. Without a source, nothing changes unless the engine is
    // playing, so progress is not asked about outside play.
    if (portal->HaveSource())
        portal->SetEnable(false);
    else if (!Unit::EngineIsPlaying())
        return;
    else if (portal->checkZizeriUnlock)
        portal->CheckEnbaleByZizeriUnlock();
    else
        portal->SetEnable(true);
}

void RedPortalUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Red Portal", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<RedPortalUnit>();
        unit->type = UnitType::RedPortal;
        unit->size = {2, 2};
        ExitPortal* portal = ExitPortalUnit::BuildPortal(object, "Red Portal", kRingOuter, kRingInner);
        // Below the portal; shown while it waits for the swap droid.
        engine::GameObject* base = engine::GameObject::Create("Zizeri Base", object.transform());
        // The z of 0.1 also becomes the world depth once SetZizeriBaseVisual detaches the base.
        base->transform()->SetLocalPosition({0, -1, 0.1f});
        auto* pad = base->AddComponent<engine::Rectangle>();
        pad->width = 1.6f;
        pad->height = 0.2f;
        pad->cornerRadius = 0.08f;
        pad->color = GadgetLook::kZuriColor;
        // Hidden to match checkZizeriUnlock, which starts false; the toggle or the unlock check
        // shows it.
        base->SetActive(false);
        portal->zizeriBaseVisual = base;
        // The red portal is the way to the level's branch.
        portal->toBranch = true;
        unit->exitPortal = portal;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_CHECK_ZIZERI, "Check Zizeri Unlock", {"Off", "On"}}};
    });
}
