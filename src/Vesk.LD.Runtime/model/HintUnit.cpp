/*
 * Connects a hint sign to the level editor: a text property and toggles choose its sprite, and the
 * state hooks show or hide it. Sprite choices go through TrySetSpriteIndex(), which refuses an
 * index outside the list, so the sign changes only to a sprite it has. SetProperty() also stores
 * an accepted index as string data, from which LoadStringsData() sets the sign again.
 * RegisterTemplate() builds the object that these methods work on.
 */
#include "Vesk.LD.Runtime/model/HintUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

void HintUnit::ResetState() {
    if (HintObject* hint = hintObject.Get())
        hint->SetVisual(true);
}

// Play starts with the sign hidden; HintObject::Show() brings it back together with its wobble.
void HintUnit::EnterPlayState() {
    if (HintObject* hint = hintObject.Get())
        hint->SetVisual(false);
}

void HintUnit::ResetRespawnState() {
    Unit::ResetRespawnState();
    if (HintObject* hint = hintObject.Get())
        hint->StopWobble();
}

// The dictionary is created only when the record has none, so its other entries survive; a sprite
// index already in it is overwritten.
void HintUnit::InitStringsData(UnitData& record) {
    if (!record.stringDict)
        record.stringDict = std::make_shared<UnitStringDict>();
    record.stringDict->insert_or_assign(INPUT_SPRITE_INDEX, "2");
}

bool HintUnit::TrySetSpriteIndex(int index) {
    HintObject* hint = hintObject.Get();
    if (!hint || index < 0 || index >= hint->spriteCount())
        return false;
    hint->spriteIndex = index;
    hint->UpdateVisual();
    return true;
}

void HintUnit::LoadStringsData() {
    if (auto index = UnitNumberText::ParseInt(GetStringData(INPUT_SPRITE_INDEX)))
        TrySetSpriteIndex(*index);
}

void HintUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key != INPUT_SPRITE_INDEX)
        return;
    auto index = UnitNumberText::ParseInt(value);
    // The parsed number is stored instead of the given text, and only after the sign has taken it;
    // a refused value leaves the old string data in place.
    if (index && TrySetSpriteIndex(*index))
        SetStringData(INPUT_SPRITE_INDEX, std::to_string(*index));
}

// Applies a toggle to the live sign only. OnToggleState() differs in that it also stores the new
// index as string data.
void HintUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    HintObject* hint = hintObject.Get();
    if (!hint)
        return;
    if (key == TOGGLE_FLIP) {
        if (engine::SpriteRenderer* renderer = hint->spriteRenderer.Get())
            renderer->flipX = toggleIndex == 1;
    } else if (key == INPUT_SPRITE_INDEX) {
        TrySetSpriteIndex(toggleIndex);
    }
}

void HintUnit::OnToggleState(const std::string& key, int toggleIndex) {
    HintObject* hint = hintObject.Get();
    if (!hint || hint->spriteCount() == 0)
        return;
    const int count = hint->spriteCount();
    int index = hint->spriteIndex;
    // Both steps wrap round: with 8 sprites, last from 0 gives 7 and next from 7 gives 0. The
    // quick toggle gives 2 for its state 0 and 6 for its state 1.
    if (key == TOGGLE_LAST)
        index = index <= 0 ? count - 1 : index - 1;
    else if (key == TOGGLE_NEXT)
        index = index + 1 >= count ? 0 : index + 1;
    else if (key == TOGGLE_QUICK_INDEX)
        index = toggleIndex == 0 ? 2 : toggleIndex == 1 ? 6 : 0;
    else
        return;
    // A quick index past a short sprite list is ignored: the sign keeps its sprite.
    if (!TrySetSpriteIndex(index))
        return;
    // The sign already has its new sprite; this call is needed to store the index, and it comes
    // before the dispatch so that a refreshed menu can read the new value.
    SetProperty(INPUT_SPRITE_INDEX, std::to_string(hint->spriteIndex));
    GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}

void HintUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Hint Sprite", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<HintUnit>();
        unit->type = UnitType::HintSprite;
        auto* hint = object.AddComponent<HintObject>();
        unit->hintObject = hint;
        engine::GameObject* visual = engine::GameObject::Create("Sprite", object.transform());
        hint->spriteRenderer = visual->AddComponent<engine::SpriteRenderer>();
        // Eight sprites put the quick indices 2 and 6 and the initial string value of 2 inside the
        // list.
        for (int i = 0; i < 8; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "Hint " + std::to_string(i);
            hint->sprites.push_back(sprite);
        }
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_LAST, "Last", {"<"}},
                                            {TOGGLE_NEXT, "Next", {">"}},
                                            {TOGGLE_FLIP, "Flip", {"Off", "On"}},
                                            {TOGGLE_QUICK_INDEX, "Quick", {"Jump", "Run"}}};
        unit->menuData->inputButtonData = {{INPUT_SPRITE_INDEX, "Sprite Index"}};
    });
}
