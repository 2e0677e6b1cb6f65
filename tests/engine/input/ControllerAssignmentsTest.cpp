/*
 * Checks that the input system's saved texts survive a round trip and that damaged ones are
 * refused with a reason. Assignment records, controller maps and axis calibrations are written
 * out, read back and compared by value, while bad texts go through the same readers, which report
 * through an `error` string. Matching saved pads to connected ones is tested on controllers built
 * by Pad, without any text. The last test replays the fuzz corpus through the assignment reader.
 */
#include "engine/input/ControllerAssignments.h"

#include "engine/input/Controller.h"
#include "engine/input/ControllerMap.h"

#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine::input;

namespace {

// Builds with the same 21 and 6 each time, so two pads differ only in id, name and instance, and a
// calibration map saved from one fits another. The caller owns the pad and must keep it alive
// while raw pointers to it are in use.
std::unique_ptr<Controller> Pad(int id, const std::string& name, const std::string& instance) {
    auto pad = std::make_unique<Controller>(ControllerKind::Joystick, id, name, 21, 6);
    pad->instanceGuid = instance;
    return pad;
}

TEST(ControllerAssignmentsTest, TheRecordReadsBackEqualAndDamageIsRefused) {
    ControllerAssignments record;
    record.players.push_back({0, true, false, {{"aaaa", "Pad A", 3}, {"bbbb", "Pad B", 7}}});
    std::string error;
    auto back = ControllerAssignments::FromJson(record.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);
    for (const char* bad :
         {"", "[]", "{\"players\":3}", "{\"players\":[{\"id\":\"x\"}]}",
          "{\"players\":[{\"id\":0,\"hasKeyboard\":true,\"hasMouse\":true,\"joysticks\":[{}]}]}"}) {
        // Cleared for each row, so that the non-empty check below proves this call wrote a reason
        // rather than an earlier one.
        error.clear();
        EXPECT_FALSE(ControllerAssignments::FromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // 65 entries, each with the four fields and separated by commas, make valid JSON, so the
    // refusal comes from the reader's own rules and not from a syntax error.
    std::string many = "{\"players\":[";
    for (int i = 0; i < 65; ++i)
        many +=
            std::string(i ? "," : "") + "{\"id\":0,\"hasKeyboard\":true,\"hasMouse\":true,\"joysticks\":[]}";
    EXPECT_FALSE(ControllerAssignments::FromJson(many + "]}", error));
}

TEST(ControllerAssignmentsTest, PadsMatchByInstanceFirstThenByHardwareWhenAllowed) {
    auto a = Pad(1, "Pad A", "1111");
    auto b = Pad(2, "Pad A", "2222");
    auto c = Pad(3, "Pad C", "3333");
    const std::vector<Controller*> connected{a.get(), b.get(), c.get()};
    // Only "2222" is the instance of a connected pad. "9999" can be met by hardware alone, since a
    // "Pad A" is connected, and "Pad X" by nothing. The third values 5, 6 and 7 equal none of the
    // connected ids 1 to 3, so a match cannot rest on them.
    const std::vector<AssignedJoystick> saved{
        {"9999", "Pad A", 5}, {"2222", "Pad A", 6}, {"8888", "Pad X", 7}};
    EXPECT_EQ(ControllerAssignments::MatchJoysticks(saved, connected, false),
              std::vector<Controller*>{b.get()});
    // The exact match keeps its pad; the imprecise one takes the other pad of that hardware.
    EXPECT_EQ(ControllerAssignments::MatchJoysticks(saved, connected, true),
              (std::vector<Controller*>{a.get(), b.get()}));
}

TEST(ControllerAssignmentsTest, TemplateMapsAndCalibrationMapsReadBackEqual) {
    ControllerMap map;
    map.controllerKind = ControllerKind::Joystick;
    map.controllerId = 12;
    map.categoryId = 1;
    ElementAssignment trigger;
    trigger.actionId = 4;
    trigger.elementType = ElementType::Axis;
    trigger.elementIdentifierId = 5;
    trigger.axisRange = AxisRange::Positive;
    map.ReplaceOrCreateElementMap(trigger);
    // The template form drops the device: controller id 12 becomes 0 here, and FromTemplateMap
    // below puts in 31. The bindings must come through both steps and the text unchanged.
    const ControllerMap tmpl = ToTemplateMap(map);
    EXPECT_EQ(tmpl.controllerId, 0);
    std::string error;
    auto read = ControllerMap::FromJson(
        tmpl.ToJson(), [](int) { return true; }, error);
    ASSERT_TRUE(read) << error;
    ControllerMap back = FromTemplateMap(*read, 31);
    EXPECT_EQ(back.controllerId, 31);
    EXPECT_EQ(back.elementMaps(), map.elementMaps());

    auto pad = Pad(1, "Pad", "1");
    AxisCalibration c;
    c.deadZone = 0.25f;
    c.invert = true;
    pad->SetCalibration(2, c);
    auto other = Pad(2, "Pad", "2");
    ASSERT_TRUE(other->LoadCalibrationMap(pad->CalibrationMapToJson(), error)) << error;
    EXPECT_EQ(other->GetCalibration(2), c);
    // The saved map comes from a pad built with 21 and 6, so a controller built with 4 and 2 has
    // to refuse it.
    auto small = std::make_unique<Controller>(ControllerKind::Joystick, 3, "Stick", 4, 2);
    EXPECT_FALSE(small->LoadCalibrationMap(pad->CalibrationMapToJson(), error));
    EXPECT_FALSE(other->LoadCalibrationMap("{\"axes\":[{\"deadZone\":7}]}", error));
    // A refused text must leave the earlier calibration in place: axis 2 still has the dead zone
    // 0.25 and the inversion.
    EXPECT_EQ(other->GetCalibration(2), c);
}

TEST(ControllerAssignmentsTest, AMissingOrMistypedFieldIsNamedInTheRecordsOwnWords) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared whole, so their wording is fixed here. Where several fields are
    // missing, the first one looked for is named: the second row lacks both "hasMouse" and
    // "joysticks" and reports "hasMouse".
    const Case assignments[] = {
        {R"({})", "has no \"players\""},
        {R"({"players": [{"id": 0, "hasKeyboard": true}]})", "a player has no \"hasMouse\""},
        {R"({"players": [{"id": 0, "hasKeyboard": 1, "hasMouse": true, "joysticks": []}]})",
         "a player \"hasKeyboard\" is not true or false"},
        {R"({"players": [{"id": 0, "hasKeyboard": true, "hasMouse": true, "joysticks": [{"id": 1}]}]})",
         "a pad has no \"instanceGuid\""},
    };
    for (const Case& c : assignments) {
        std::string error;
        EXPECT_FALSE(ControllerAssignments::FromJson(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    const Case calibrations[] = {
        {R"({"deadZone": 0.1})", "has no \"zero\""},
        {R"({"deadZone": "0.1", "zero": 0, "min": -1, "max": 1, "invert": false, "sensitivity": 1})",
         "\"deadZone\" is not a number"},
    };
    for (const Case& c : calibrations) {
        std::string error;
        EXPECT_FALSE(AxisCalibration::FromJson(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0, a valid controller id, so
    // the reader has to refuse it instead of narrowing it.
    const Case maps[] = {
        {R"({"id": 1, "controller": "Keyboard", "controllerId": 0, "category": 0, "layout": 0, "enabled": true,
             "elements": [{"action": 1, "type": "button", "element": 4}]})",
         "binding 1 has no \"keyCode\""},
        {R"({"id": 1, "controller": "Keyboard", "controllerId": 4294967296, "category": 0, "layout": 0,
             "enabled": true, "elements": []})",
         "\"controllerId\" is not a whole number"},
        {R"({"id": 1, "controller": "Keyboard", "controllerId": 0, "category": 0, "layout": 0, "enabled": true,
             "elements": {}})",
         "\"elements\" is not a list"},
    };
    for (const Case& c : maps) {
        std::string error;
        EXPECT_FALSE(ControllerMap::FromJson(
            c.text, [](int) { return true; }, error))
            << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ControllerAssignmentsTest, FuzzCorpusReplays) {
    const auto files = engine::testing::ReadFuzzCorpus("controller_assignments");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::string error;
        auto record = ControllerAssignments::FromJson(file.bytes, error);
        // The record must be missing exactly when the corpus marks the file as damaged. An
        // accepted one is then written and read again, which catches a value that the reader takes
        // but the writer cannot reproduce.
        EXPECT_EQ(!record, file.damaged);
        if (record) {
            auto back = ControllerAssignments::FromJson(record->ToJson(), error);
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, *record);
        }
    }
}

} // namespace
