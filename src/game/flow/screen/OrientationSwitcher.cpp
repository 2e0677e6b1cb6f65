/*
 * Chooses which child layout of a canvas is active from the shape of its rectangle. Awake collects
 * the references and settles whether tablet layouts are usable; Update then compares the rectangle
 * with the last size handled and repeats the choice when it differs. The choice sets the scaler,
 * if there is one, and then switches the layouts.
 */
#include "game/flow/screen/OrientationSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

// Searches direct children only and returns the first with that name, or null.
engine::GameObject* Child(engine::GameObject& parent, std::string_view name) {
    for (int i = 0; i < parent.transform()->childCount(); ++i)
        if (engine::Transform* child = parent.transform()->GetChild(i);
            child && child->gameObject()->name == name)
            return child->gameObject();
    return nullptr;
}

void Show(const engine::Ref<engine::GameObject>& layout, bool shown) {
    if (engine::GameObject* object = layout.Get())
        object->SetActive(shown);
}

} // namespace

// Fills only the references that are still empty, so one assigned beforehand wins over the child
// of that name.
void OrientationSwitcher::SetupComponents() {
    if (!rectTransform)
        rectTransform = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!canvasScalar)
        canvasScalar = gameObject()->GetComponent<engine::ui::CanvasScaler>();
    if (!landscape)
        landscape = Child(*gameObject(), "Landscape");
    if (!portrait)
        portrait = Child(*gameObject(), "Portrait");
    if (!landscapeTablet)
        landscapeTablet = Child(*gameObject(), "LandscapeTablet");
    if (!portraitTablet)
        portraitTablet = Child(*gameObject(), "PortraitTablet");
}

void OrientationSwitcher::Awake() {
    SetupComponents();
    if (!landscape || !portrait) {
        engine::Log::Error("Landscape or Portrait view missing in OrientationSwitcher");
        gameObject()->SetActive(false);
        return;
    }
    // Showing the missing one of the pair would find nothing to show.
    if (static_cast<bool>(landscapeTablet) != static_cast<bool>(portraitTablet)) {
        engine::Log::Error("OrientationSwitcher on \"{}\": a tablet layout needs both LandscapeTablet and "
                           "PortraitTablet; no tablet layout is used",
                           gameObject()->name);
        // Both are hidden before the references are dropped, because ToggleView could no longer
        // reach the one that exists and it might stay visible over the chosen layout.
        Show(landscapeTablet, false);
        Show(portraitTablet, false);
        landscapeTablet = nullptr;
        portraitTablet = nullptr;
    }
    SetOrientation();
}

void OrientationSwitcher::Update() {
    const engine::ui::RectTransform* rect = rectTransform.Get();
    if (!rect)
        return;
    const engine::Rect area = rect->rect();
    if (area.width != lastSize_.x || area.height != lastSize_.y)
        SetOrientation();
}

void OrientationSwitcher::SetOrientation() {
    const engine::ui::RectTransform* rect = rectTransform.Get();
    if (!rect)
        return;
    const engine::Rect area = rect->rect();
    // Recorded before the choice is made, so Update repeats the work only after a further change
    // of size.
    lastSize_ = {area.width, area.height};
    const float w = area.width, h = area.height;
    const bool vertical = h > w;
    if (engine::ui::CanvasScaler* scaler = canvasScalar.Get()) {
        scaler->referenceResolution = vertical ? portraitRR : landscapeRR;
        scaler->matchWidthOrHeight = vertical ? kPortraitMatch : kLandscapeMatch;
    }
    const float shorter = std::min(w, h);
    // 2048 × 1536 gives 1.33 and counts as a tablet; 1920 × 1080 gives 1.78 and does not. The test
    // for a positive shorter side comes first to avoid a division by zero, so an empty rectangle
    // is no tablet.
    const bool tablet = shorter > 0 && std::max(w, h) / shorter < TABLETRATIOCUTOFF;
    ToggleView(vertical, tablet);
}

void OrientationSwitcher::ToggleView(bool vertical, bool tablet) {
    // Testing one tablet layout stands for both, since Awake keeps the pair or neither. A
    // tablet-shaped canvas without them falls back to the ordinary layouts.
    const bool tablets = tablet && landscapeTablet;
    if (tablets) {
        Show(landscapeTablet, !vertical);
        Show(portraitTablet, vertical);
        Show(landscape, false);
        Show(portrait, false);
    } else {
        if (landscapeTablet) {
            Show(landscapeTablet, false);
            Show(portraitTablet, false);
        }
        Show(landscape, !vertical);
        Show(portrait, vertical);
    }
    // Repeats the choice made above to name the layout now shown; a resize that keeps the same
    // layout writes no trace line.
    const engine::Ref<engine::GameObject>& shown =
        tablets ? (vertical ? portraitTablet : landscapeTablet) : (vertical ? portrait : landscape);
    const std::string name = shown ? shown->name : std::string();
    if (name != shownLayout_) {
        shownLayout_ = name;
        engine::PlayTrace::Write("layout", engine::PlayTrace::Quote(gameObject()->name) + " " + name);
    }
}
