/*
 * Checks how action tags in a prompt text become button glyphs, from the tag scanner and the data
 * parser up to a change of pads during play. GetFormatString ties the steps together: tags are
 * located, the prompt data and the input bindings lead from action to key, and the key becomes a
 * sprite tag. An action that leads nowhere keeps its tag in the text. The result depends on
 * statics that outlive a single call, namely the active controller kind, the key binding layout
 * and the current ButtonPromptData instance, so most checks set what they rely on first.
 */
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/events/EventListener.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/text/SpriteSheet.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

using namespace engine;

namespace {

class ButtonPromptTest : public engine::testing::EngineTest {};

TEST_F(ButtonPromptTest, TheTagScannerFindsWhatTheLookaroundPatternWould) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    // A key runs from an opening to the first quote directly followed by a closing bracket, so a
    // lone quote stays inside it, and a line break ends the attempt. Openings are looked at but
    // not used up: in the case with two openings and one end, the first key is the second opening
    // itself, and the empty key right after that opening is found as well.
    const Case cases[] = {
        {"Press <action=\"Jump\"> to jump", {"Jump"}},
        {"no tags here", {}},
        {"<action=\"Jump\"> and <action=\"Swap\">", {"Jump", "Swap"}},
        {"<action=\"Jump\"> twice <action=\"Jump\">", {"Jump", "Jump"}},
        {"unclosed <action=\"Jump", {}},
        {"<action=\"\">", {""}},
        {"<action=\"\"><action=\"x\">", {"", "x"}},
        {"<action=\"a\"b\">", {"a\"b"}},
        {"<action=\"a<action=\"b\">", {"a<action=\"b"}},
        {"<action=\"<action=\"\">", {"<action=\"", ""}},
        {"<action=\"a\n\"> <action=\"b\">", {"b"}},
        {"<action=\"a\">\">", {"a"}},
        {"", {}},
    };
    // One vector serves all cases, so the scanner has to empty it first; leftovers of one case
    // would show up as extra keys in the next.
    std::vector<ButtonPromptManager::TagMatch> matches;
    for (const Case& c : cases) {
        ButtonPromptManager::FindActionTags(c.text, matches);
        std::vector<std::string> keys;
        // start and length cover the key alone, without the tag around it.
        for (const auto& m : matches)
            keys.push_back(std::string(c.text).substr(m.start, m.length));
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

TEST_F(ButtonPromptTest, TheReaderKeepsFirstKeysSkipsBadHardwareAndSurvivesDamage) {
    // Each table carries one flaw beside sound entries: a repeated key, a list shorter than the
    // controller kinds, an id in capital letters, and names that lead to no id.
    auto data = ButtonPromptData::Parse(R"({
        "mainData": [{"key": "Jump", "values": ["", "", "Touch_Jump"]},
                     {"key": "Jump", "values": ["", "", "Second"]},
                     {"key": "Short", "values": ["only keyboard"]}],
        "actionToInputList": [{"key": "Jump", "values": ["Jump"]}],
        "nameTohardwareTypeGuidList": [{"key": "Pro", "value": "0123abcd-0000-1111-2222-333344445555"},
                                       {"key": "Bad", "value": "0123ABCD-0000-1111-2222-333344445555"}],
        "keycodeDataList": [{"key": "a", "values": [{"key": "general", "value": "Pad A"},
                                                    {"key": "Pro", "value": "Pro B"},
                                                    {"key": "Bad", "value": "Never"},
                                                    {"key": "not-an-id", "value": "Never"}]}]
    })",
                                        "test.json");
    // The static getters read the current instance, so the parsed data has to be installed before
    // they are asked.
    ButtonPromptData::UseInstance(data);
    EXPECT_EQ(CountLogs("listed twice", LogLevel::Warning), 1);
    EXPECT_EQ(CountLogs("not a hardware id", LogLevel::Warning), 1);
    // Two entries are skipped: "not-an-id", and "Bad", whose id was refused above for its
    // capitals, so that its name leads nowhere either.
    EXPECT_EQ(CountLogs("neither a hardware id", LogLevel::Warning), 2);
    // The values are ordered by controller kind, with Touch third. "Touch_Jump" instead of
    // "Second" shows that the first of two equal keys is kept.
    EXPECT_EQ(ButtonPromptData::GetPromptByAction("Jump", ButtonPromptType::Touch), "Touch_Jump");
    // An entry shorter than the kinds reads as empty, as does a missing key.
    EXPECT_EQ(ButtonPromptData::GetPromptByAction("Short", ButtonPromptType::Touch), "");
    EXPECT_EQ(ButtonPromptData::GetPromptByAction("Short", ButtonPromptType::Xbox), "");
    EXPECT_EQ(ButtonPromptData::GetPromptByAction("Missing", ButtonPromptType::Touch), "");
    // The glyph is listed under "Pro" but asked for by id; the name table links the two.
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", "0123abcd-0000-1111-2222-333344445555"),
              "<sprite name=\"Pro B\">");
    // An id without an entry of its own falls back to "general", and so does an empty id.
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", "99999999-0000-1111-2222-333344445555"),
              "<sprite name=\"Pad A\">");
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", ""), "<sprite name=\"Pad A\">");
    // A key missing from the table comes back as its bare name, without a sprite tag.
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("b", ""), "b");
    // An action without a list of input actions stands for itself.
    EXPECT_EQ(ButtonPromptData::GetKeyBinding("Row"), std::vector<std::string>{"Row"});

    // Damaged texts: empty tables and one error naming the file; tags then stay in their texts.
    const char* damaged[] = {"{", "[]", R"({"mainData": [{"key": 3}]})", R"({"keycodeDataList": 5})"};
    for (const char* text : damaged) {
        ClearLogs();
        ExpectError("Misc/Button Prompt Data.json");
        auto empty = ButtonPromptData::Parse(text, "Misc/Button Prompt Data.json");
        EXPECT_EQ(CountLogs("Misc/Button Prompt Data.json", LogLevel::Error), 1) << text;
        EXPECT_TRUE(empty->mainData.empty() && empty->keycodeDataList.empty()) << text;
        ButtonPromptData::UseInstance(empty);
        // With empty tables no action can be resolved, so the text must pass through unchanged.
        EXPECT_EQ(ButtonPromptManager::GetFormatString("Press <action=\"Jump\">"), "Press <action=\"Jump\">");
    }
}

TEST_F(ButtonPromptTest, TagsBecomeTheGlyphsOfTheBoundKeysForEachKind) {
    GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    input::ScriptedInputBackend script;
    script.AddPad(1, 1, "Pad", 0);
    StepFrames(3);
    const std::string text = "Press <action=\"Jump\"> to jump";
    struct Case {
        ButtonPromptType kind;
        KeyBindingLayoutType layout;
        // When set, the duo layout is ignored and only the active kind's glyph is used.
        bool force;
        std::string expected;
    };
    const auto single = KeyBindingLayoutType::SingleKeyboardAndController;
    const auto duo = KeyBindingLayoutType::DuoKeyboardAndController;
    // The duo layout joins both glyphs with a slash, keyboard first. Touch gives its own name
    // alone under that layout even without `force`, and its sprite tag has no quotes.
    const Case cases[] = {
        {ButtonPromptType::Keyboard, single, false, "Press <sprite name=\"KB Space\"> to jump"},
        {ButtonPromptType::Controller, single, false, "Press <sprite name=\"Pad A\"> to jump"},
        {ButtonPromptType::Keyboard, duo, false,
         "Press <sprite name=\"KB Space\">/<sprite name=\"Pad A\"> to jump"},
        {ButtonPromptType::Controller, duo, true, "Press <sprite name=\"Pad A\"> to jump"},
        {ButtonPromptType::Touch, duo, false, "Press <sprite name=Touch_Jump> to jump"},
    };
    for (const Case& c : cases) {
        ZuriInputManager::ActiveControllerType = c.kind;
        KeyBindingDataStore::KeyBindingLayoutType = c.layout;
        EXPECT_EQ(ButtonPromptManager::GetFormatString(text, c.force), c.expected) << int(c.kind);
    }
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    KeyBindingDataStore::KeyBindingLayoutType = single;
    EXPECT_EQ(ButtonPromptManager::GetFormatString("No tags at all"), "No tags at all");
    // A Jump tag has 15 characters and its replacement 24, so every replacement moves the tags
    // behind it. Three tags in one text, one of them repeated, show that the later ones are still
    // cut at the right places.
    EXPECT_EQ(ButtonPromptManager::GetFormatString(
                  "<action=\"Jump\"> then <action=\"Disassemble\">, <action=\"Jump\">"),
              "<sprite name=\"KB Space\"> then <sprite name=\"KB Q\">, <sprite name=\"KB Space\">");
    // An action key without input actions keeps its tag.
    EXPECT_EQ(ButtonPromptManager::GetFormatString("<action=\"Nothing\">"), "<action=\"Nothing\">");
    // Touch prompts of several names become one tag each, empty pieces included.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    EXPECT_EQ(ButtonPromptManager::GetFormatString("<action=\"Move\">"),
              "<sprite name=Touch_Move_Left><sprite name=Touch_Move_Right>");
    // Every line is formatted by itself and ends with a line break.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    EXPECT_EQ(ButtonPromptManager::GetTranslationFormatStrings("<action=\"Jump\">\nplain"),
              "<sprite name=\"KB Space\">\nplain\n");
}

TEST_F(ButtonPromptTest, EveryGlyphOfThePromptDataHasASpriteAndTouchNamesHoldNoSpace) {
    auto sheet = SpriteSheet::Load(Resources::ContentPath("sprites/Button Glyphs.json"));
    ASSERT_TRUE(sheet);
    ButtonPromptData::TryInit();
    EXPECT_EQ(CountLogs("Button Prompt Data", LogLevel::Error), 0);
    const ButtonPromptData& data = *ButtonPromptData::Instance;
    // Guards the loops below, which would pass without checking anything on empty data.
    ASSERT_FALSE(data.keycodeDataList.empty());
    for (const auto& entry : data.keycodeDataList)
        for (const auto& pair : entry.values)
            EXPECT_NE(sheet->FindByName(pair.value), nullptr) << pair.value;
    for (const auto& entry : data.mainData) {
        // at() throws if an entry has no value for Touch, so the shipped data must give one for
        // each action.
        const std::string& touch = entry.values.at(size_t(ButtonPromptType::Touch));
        size_t begin = 0;
        // Splits the value at its spaces. "Touch_Move_Left Touch_Move_Right" has its space at 15,
        // so the second name starts at 16. A trailing space leaves begin equal to the size, and
        // the empty piece after it is looked up too.
        for (size_t space = touch.find(' '); begin <= touch.size(); space = touch.find(' ', begin)) {
            // Without a further space, `space` is npos; the count is then still larger than what
            // remains, and substr stops at the end of the text.
            EXPECT_NE(sheet->FindByName(touch.substr(begin, space - begin)), nullptr) << entry.key;
            if (space == std::string::npos)
                break;
            begin = space + 1;
        }
    }
    auto emoji = SpriteSheet::Load(Resources::ContentPath("sprites/Emoji.json"));
    ASSERT_TRUE(emoji);
    EXPECT_FALSE(emoji->sprites().empty());
}

TEST_F(ButtonPromptTest, EachPadLayoutNamesItsButtonsAsItsMakerPrintsThem) {
    ButtonPromptData::TryInit();
    auto sheet = SpriteSheet::Load(Resources::ContentPath("sprites/Button Glyphs.json"));
    const std::string noGuid = "00000000-0000-0000-0000-000000000000";
    // The element names are the pad's positions: "a" is the south button on every pad.
    const std::vector<std::string> elements{"a", "b", "x", "y", "leftshoulder", "lefttrigger", "start"};
    struct Case {
        const char* layout;
        std::vector<std::string> labels;
    };
    // Labels match `elements` by index. The south button carries a B on a nintendo pad, so "a"
    // gives B there and "b" gives A. The xbox row differs from the generic one only in its start
    // button.
    const Case cases[] = {
        {"generic", {"A", "B", "X", "Y", "LB", "LT", "Start"}},
        {"xbox", {"A", "B", "X", "Y", "LB", "LT", "Menu"}},
        {"playstation", {"\u2715", "\u25cb", "\u25a1", "\u25b3", "L1", "L2", "Options"}},
        {"nintendo", {"B", "A", "Y", "X", "L", "ZL", "+"}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < elements.size(); ++i) {
            const std::string tag = ButtonPromptData::GetKeyGlyph(elements[i], noGuid, c.layout);
            const std::string prefix = "<sprite name=\"";
            // rfind from position 0 tests only the start of the text. The check must end the test,
            // as the cut below relies on the prefix, and a key without a glyph would come back as
            // a bare name.
            ASSERT_EQ(tag.rfind(prefix, 0), 0u) << c.layout << " " << elements[i] << ": " << tag;
            // Cuts off the 14 characters of the prefix and the closing quote and bracket. For Pad
            // A the tag has 21 characters, and 21 - 14 - 2 = 5 are left.
            const SheetSprite* sprite =
                sheet->FindByName(tag.substr(prefix.size(), tag.size() - prefix.size() - 2));
            ASSERT_NE(sprite, nullptr) << tag;
            EXPECT_EQ(sprite->label, c.labels[i]) << c.layout << " " << elements[i];
        }
    // A pad's own hardware entry still wins over its maker's, and a keyboard key never reads one.
    auto data = ButtonPromptData::Parse(R"({"keycodeDataList": [{"key": "a", "values": [
        {"key": "playstation", "value": "PS Cross"},
        {"key": "0123abcd-0000-1111-2222-333344445555", "value": "Own"},
        {"key": "general", "value": "Pad A"}]}]})",
                                        "test.json");
    ButtonPromptData::UseInstance(data);
    // The layout is listed before the id in the data, so the id wins by rank and not by its place
    // in the list.
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", "0123abcd-0000-1111-2222-333344445555", "playstation"),
              "<sprite name=\"Own\">");
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", noGuid, "playstation"), "<sprite name=\"PS Cross\">");
    // No entry is named "generic", so the lookup ends at "general".
    EXPECT_EQ(ButtonPromptData::GetKeyGlyph("a", noGuid, "generic"), "<sprite name=\"Pad A\">");

    // A font without the symbols gets the words; a cap of letters keeps its own.
    sheet->UseWordLabelsUnless([](char32_t c) { return c < 0x80; });
    // The font test above accepts only characters below 0x80. The four PlayStation shapes lie
    // beyond that and give way to words, while labels such as L1 and + are within it and stay.
    const std::pair<const char*, const char*> words[] = {
        {"PS Cross", "Cross"}, {"PS Circle", "Circle"}, {"PS Square", "Square"}, {"PS Triangle", "Triangle"},
        {"PS L1", "L1"},       {"Switch Minus", "-"},   {"Switch Plus", "+"}};
    for (const auto& [name, label] : words)
        EXPECT_EQ(sheet->FindByName(name)->label, label) << name;
}

// Notes every controller-kind notice.
class KindNotices : public EventListener {
public:
    int count = 0;
    // Counts without looking at the kind, because a notice is also due when the kind stays the
    // same and only the pad changes.
    void OnKind(int) { ++count; }

protected:
    // Ties OnKind to the event. The table is a function static, since the method returns a
    // reference that must stay valid after the call.
    const ListenerTable& Listeners() const override {
        static const ListenerTable table{
            On<&KindNotices::OnKind>("OnKind", {GameEvent::ActiveControllerChanged})};
        return table;
    }
};

TEST_F(ButtonPromptTest, APromptNamesTheButtonOfThePadUsedLast) {
    GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    auto* notices = GameObject::Create("Notices")->AddComponent<KindNotices>();
    input::ScriptedInputBackend script;
    // With the pads added on the next frame, the presses fall on the 3rd, 6th and 9th frame from
    // now, each released one frame later. Steps of 4, 3 and 3 frames thus take in one pad's press
    // each.
    const int64_t at = Time::frameCount() + 1;
    script.AddPad(at, 1, "DualSense", 0, input::PadLayout::PlayStation);
    script.AddPad(at, 2, "Pro Controller", 0, input::PadLayout::Nintendo);
    // Given no layout, so its glyphs must be the general ones.
    script.AddPad(at, 3, "Arcade Stick", 0);
    script.PadButton(at + 2, 2, "x", true);
    script.PadButton(at + 3, 2, "x", false);
    script.PadButton(at + 5, 1, "x", true);
    script.PadButton(at + 6, 1, "x", false);
    script.PadButton(at + 8, 3, "x", true);
    script.PadButton(at + 9, 3, "x", false);
    const std::string text = "Press <action=\"Jump\"> to jump";
    StepFrames(4);
    ASSERT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Controller);
    // The button pressed is "x", yet the text names the one bound to Jump: the press only decides
    // which pad the glyph is drawn for.
    EXPECT_EQ(ButtonPromptManager::GetFormatString(text, true), "Press <sprite name=\"Switch B\"> to jump");
    // Only differences are checked from here on, so the number of notices sent while starting up
    // does not matter.
    const int afterFirst = notices->count;
    StepFrames(3);
    EXPECT_EQ(ButtonPromptManager::GetFormatString(text, true), "Press <sprite name=\"PS Cross\"> to jump");
    // The kind stayed Controller, but the prompts must redraw for the other pad.
    EXPECT_EQ(notices->count, afterFirst + 1);
    StepFrames(3);
    EXPECT_EQ(ButtonPromptManager::GetFormatString(text, true), "Press <sprite name=\"Pad A\"> to jump");
    EXPECT_EQ(notices->count, afterFirst + 2);
    // The kind is static and would otherwise carry over into the next test.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
}

} // namespace

namespace {

// A fixture of its own gives the replay a separate suite name to filter by.
class ButtonPromptCorpusReplay : public engine::testing::EngineTest {};

TEST_F(ButtonPromptCorpusReplay, DamagedInputsGiveOneErrorAndEmptyTablesSoundOnesNone) {
    const auto files = engine::testing::ReadFuzzCorpus("button_prompt_data");
    // An empty corpus would let the loop pass without testing anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        ClearLogs();
        if (file.damaged)
            ExpectError(file.name);
        auto data = ButtonPromptData::Parse(file.bytes, file.name);
        // Parse must return an object even for damaged input, so that it can be installed and used
        // below.
        ASSERT_TRUE(data) << file.name;
        EXPECT_EQ(CountLogs(file.name, LogLevel::Error), file.damaged ? 1 : 0) << file.name;
        ButtonPromptData::UseInstance(data);
        // Formatting must work on whatever tables came out of the parse. This holds as long as no
        // corpus file binds an action of this name.
        EXPECT_EQ(ButtonPromptManager::GetFormatString("<action=\"Nothing Bound\">"),
                  "<action=\"Nothing Bound\">");
    }
}

} // namespace
