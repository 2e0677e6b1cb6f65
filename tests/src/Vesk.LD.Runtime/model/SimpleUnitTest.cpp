/*
 * Exercises the small level units one by one: a key that switches targets, hint signs, notes,
 * walls and the level data unit. Settings go in as text properties, toggle states or a whole
 * record, and the tests read them back from both the stored data and the live component, which
 * have to agree. Play mode is entered and left by hand to see what a unit hides, cancels or
 * restores. Walls are watched through a control that notes tile requests without touching a map.
 */
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LevelDataUnit.h"
#include "Vesk.LD.Runtime/model/NoteUnit.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Records the tile writes and removals the units ask for.
class RecordingTileControl : public TileThemeControl {
public:
    // Requests in call order, written as "set uid WxH" or "remove uid".
    std::vector<std::string> seen;

protected:
    void _SetTiles(int32_t uid, UnitType, const BoundsInt& box) override {
        seen.push_back("set " + std::to_string(uid) + " " + std::to_string(box.size.x) + "x" +
                       std::to_string(box.size.y));
    }
    void _RemoveTiles(int32_t uid, const BoundsInt&) override {
        seen.push_back("remove " + std::to_string(uid));
    }
};

} // namespace

class SimpleUnitTest : public LevelFixture {};

// The record names its targets by uid only, and UpdateTargetData turns those into links through
// the manager, so the gates must be placed first. The first dispatch differs from the key in case
// alone and must not count.
TEST_F(SimpleUnitTest, KeyReferenceSwitchesItsTargetsOnAfterItsDelay) {
    auto* key = Place<KeyReferenceUnit>(UnitType::KeyReference, GridRect(0, 0));
    auto* a = Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
    auto* b = Place<GateUnit>(UnitType::Gate, GridRect(4, 0));
    UnitData record = key->GetUnitData();
    record.stringDict =
        std::make_shared<UnitStringDict>(UnitStringDict{{"reference key", "Door"}, {"delay", "1.5"}});
    record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{a->uid(), b->uid()});
    key->SetUnitData(record);
    manager->SetUnit(key);
    ITriggerUtil::UpdateTargetData(*key, record, *manager);
    key->SetPlayMode(true);

    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("door"));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("Door"));
    const int64_t start = engine::Time::frameCount();
    ASSERT_TRUE(StepUntil([&] { return a->target->State(); }, 400));
    // 1.5 s on a clock of 1/64 s is 96 frames, counted from the dispatch.
    EXPECT_EQ(engine::Time::frameCount() - start, 96);
    EXPECT_TRUE(b->target->State());
    EXPECT_EQ(a->target->activations, 1);

    // Only the exact key counts.
    a->target->Reset();
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("DOOR"));
    StepSeconds(2);
    EXPECT_FALSE(a->target->State());

    // A reset inside the delay cancels the switch.
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("Door"));
    StepSeconds(1);
    // One second into a delay of 1.5 s. The further second would have been enough for the switch,
    // so the gate staying off shows the wait was cancelled.
    key->SetPlayMode(false);
    StepSeconds(1);
    EXPECT_FALSE(a->target->State());
}

TEST_F(SimpleUnitTest, KeyReferenceDelayTextsAndColours) {
    auto* key = Place<KeyReferenceUnit>(UnitType::KeyReference, GridRect(0, 0));
    auto* gate = Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
    ITriggerUtil::AddTarget(*key, *gate);
    key->SetProperty("reference key", "Now");
    key->SetProperty("delay", "0.25");
    EXPECT_EQ(key->GetStringData("delay"), "0.25");
    // The whole text must be a finite number that fits a float: "1.5s" has a tail and 1e99 is too
    // large. A refused text leaves both the live delay and the stored string at 0.25.
    for (const char* bad : {"abc", "", "inf", "nan", "1.5s", "1e99"}) {
        key->SetProperty("delay", bad);
        EXPECT_FLOAT_EQ(key->holder->triggerDelay, 0.25f) << bad;
    }
    EXPECT_EQ(key->GetStringData("delay"), "0.25");
    key->SetProperty("delay", "-1");
    // A negative delay is accepted and means no wait: the gate is on before any frame is stepped.
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("Now"));
    EXPECT_TRUE(gate->target->State());

    key->ToggleState("color", 1);
    const engine::Color yellow = key->rect->color;
    // A state past the colours leaves the current one in place.
    key->ToggleState("color", 9);
    EXPECT_EQ(key->rect->color, yellow);
}

TEST_F(SimpleUnitTest, HintSpritesStepWrapAndRefreshTheMenu) {
    auto* hint = Place<HintUnit>(UnitType::HintSprite, GridRect(0, 0));
    HintObject& sign = *hint->hintObject;
    // Taken from the sign itself, so the wrap cases hold for the number of sprites it really has.
    const int last = sign.spriteCount() - 1;
    EXPECT_EQ(hint->GetStringData("sprite index"), "2");
    EXPECT_EQ(sign.spriteIndex, 2);
    EXPECT_EQ(sign.spriteRenderer->sprite, sign.sprites[2]);

    struct Case {
        const char* key;
        int state;
        int from;
        int to;
    };
    // "next" and "last" step by one and wrap at the ends. "quick index" jumps by its own table,
    // where state 0 means sprite 2, state 1 sprite 6 and state 4 sprite 0.
    for (const Case& c :
         {Case{"next", 0, last, 0}, Case{"last", 0, 0, last}, Case{"next", 0, 3, 4},
          Case{"quick index", 0, 5, 2}, Case{"quick index", 1, 0, 6}, Case{"quick index", 4, 6, 0}}) {
        sign.spriteIndex = c.from;
        const int before = recorder->Count(LDEvent::RefreshUnitEditMenu);
        hint->ToggleState(c.key, c.state);
        EXPECT_EQ(sign.spriteIndex, c.to) << c.key << " from " << c.from;
        EXPECT_EQ(hint->GetStringData("sprite index"), std::to_string(c.to));
        // The menu shows the index, so one step sends exactly one refresh.
        EXPECT_EQ(recorder->Count(LDEvent::RefreshUnitEditMenu), before + 1);
    }

    // The last case left the sign at 0, and none of these texts moves it: negative, past the end,
    // not a number and not whole.
    for (const char* bad : {"-1", "8", "x", "2.5"}) {
        hint->SetProperty("sprite index", bad);
        EXPECT_EQ(sign.spriteIndex, 0) << bad;
    }
    // A short list from an older template: a quick index past it leaves the sign as it is.
    sign.sprites.resize(3);
    sign.spriteIndex = 1;
    // State 1 asks for sprite 6, but only three are left.
    hint->ToggleState("quick index", 1);
    EXPECT_EQ(sign.spriteIndex, 1);
}

TEST_F(SimpleUnitTest, HintHidesInPlayAndRespawnStopsItsWobble) {
    auto* hint = Place<HintUnit>(UnitType::HintSprite, GridRect(0, 0));
    engine::GameObject* look = hint->hintObject->spriteRenderer->gameObject();
    hint->SetPlayMode(true);
    EXPECT_FALSE(look->activeSelf());
    hint->hintObject->Show();
    StepSeconds(0.5);
    EXPECT_TRUE(hint->hintObject->wobbleTween.isTweening());
    // The wobble is still running half a second after Show. The respawn must stop it as well as
    // hide the sprite, or it would go on turning a hidden object.
    hint->ResetRespawnState();
    hint->EnterRespawnState();
    EXPECT_FALSE(look->activeSelf());
    EXPECT_FALSE(hint->hintObject->wobbleTween.isTweening());
    hint->SetPlayMode(false);
    EXPECT_TRUE(look->activeSelf());
}

TEST_F(SimpleUnitTest, NoteLabelAndPlayVisibility) {
    auto* note = Place<NoteUnit>(UnitType::Note, GridRect({0, 0}, {4, 1}));
    // The note covers 5 by 2 cells and its label gets 0.8 of a unit for each: 5 * 0.8 = 4 and 2 *
    // 0.8 = 1.6.
    EXPECT_FLOAT_EQ(note->mainLabelRectTFA->sizeDelta.x, 4.0f);
    EXPECT_FLOAT_EQ(note->mainLabelRectTFA->sizeDelta.y, 1.6f);
    note->SetProperty("note", "mind the gap");
    EXPECT_EQ(note->GetProperty("note"), "mind the gap");
    EXPECT_EQ(note->GetStringData("note"), "mind the gap");
    note->SetPlayMode(true);
    EXPECT_FALSE(note->gameObject()->activeSelf());
    note->SetPlayMode(false);
    EXPECT_TRUE(note->gameObject()->activeSelf());
    // By default a note is for the editor alone. This toggle keeps it active in play.
    note->ToggleState("visible in scene", 1);
    note->SetPlayMode(true);
    EXPECT_TRUE(note->gameObject()->activeSelf());
}

TEST_F(SimpleUnitTest, WallStaysBlueprintUnderTheDefaultThemeAndFollowsOthers) {
    // The wall is never handed this control; creating the component is enough for its tile
    // requests to arrive here.
    auto* control = engine::GameObject::Create("Tiles")->AddComponent<RecordingTileControl>();
    auto* wall = Place<WallUnit>(UnitType::Wall, GridRect({0, 0}, {2, 1}));
    wall->ToggleState(Unit::TOGGLE_VISUAL, Unit::THEME);
    EXPECT_FALSE(wall->inTileMode);
    EXPECT_TRUE(wall->visualTF->gameObject()->activeSelf());
    EXPECT_TRUE(control->seen.empty());

    TileThemeManager::ThemeIndex = 1;
    // Setting the index tells no unit about it, so the wall has to be notified by hand.
    wall->OnThemeChanged();
    EXPECT_TRUE(wall->inTileMode);
    EXPECT_FALSE(wall->visualTF->gameObject()->activeSelf());
    EXPECT_EQ(control->seen, (std::vector<std::string>{"set " + std::to_string(wall->uid()) + " 3x2"}));

    TileThemeManager::ThemeIndex = 0;
    wall->OnThemeChanged();
    EXPECT_FALSE(wall->inTileMode);
    EXPECT_EQ(control->seen.back(), "remove " + std::to_string(wall->uid()));
    EXPECT_TRUE(wall->visualTF->gameObject()->activeSelf());
    // The collider keeps the full width of three cells whichever way the wall is drawn.
    EXPECT_FLOAT_EQ(wall->colliderTF->localScale().x, 3.0f);
}

TEST_F(SimpleUnitTest, LevelDataUnitIsNeverStored) {
    Unit* unit = tool->Instantiate(UnitType::LevelData);
    ASSERT_NE(dynamic_cast<LevelDataUnit*>(unit), nullptr);
    EXPECT_TRUE(unit->dontSave);
}
