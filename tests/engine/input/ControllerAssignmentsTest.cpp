#include "engine/input/ControllerAssignments.h"

#include "engine/input/Controller.h"
#include "engine/input/ControllerMap.h"

#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine::input;

namespace {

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
        error.clear();
        EXPECT_FALSE(ControllerAssignments::FromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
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
    auto small = std::make_unique<Controller>(ControllerKind::Joystick, 3, "Stick", 4, 2);
    EXPECT_FALSE(small->LoadCalibrationMap(pad->CalibrationMapToJson(), error));
    EXPECT_FALSE(other->LoadCalibrationMap("{\"axes\":[{\"deadZone\":7}]}", error));
    EXPECT_EQ(other->GetCalibration(2), c);
}

TEST(ControllerAssignmentsTest, FuzzCorpusReplays) {
    const auto files = engine::testing::ReadFuzzCorpus("controller_assignments");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::string error;
        auto record = ControllerAssignments::FromJson(file.bytes, error);
        EXPECT_EQ(!record, file.damaged);
        if (record) {
            auto back = ControllerAssignments::FromJson(record->ToJson(), error);
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, *record);
        }
    }
}

} // namespace
