// The editor's info panel as built for the editor scene: the version filled into the shipped info
// text, line breaks taken out only before "<nobr>", and the slides in and out on one handle.

#include "Vesk.LD.Runtime/editor/ui/LdInfoPanel.h"

#include "version/Version.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <memory>
#include <string>

using namespace engine;

namespace {

class LdInfoPanelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = Version::instance;
        auto version = std::make_shared<Version>();
        BuildVersionNumber format;
        format.Major = 3;
        format.Minor = 1;
        format.Build = 7;
        format.Initialize();
        version->extraVersions = std::vector<ExtraVersionNumber>{{"Vesk LD", format}};
        Version::instance = version;
        panel_ = BuildLdInfoPanel(engine::testing::UiDriver::MakeCanvas());
        StepFrames(1);
    }
    void TearDown() override {
        Version::instance = saved_;
        EngineTest::TearDown();
    }
    float WindowY() const { return panel_->windowRect->anchoredPosition.y; }
    float Half() const { return panel_->panelRect->rect().height / 2; }

    std::shared_ptr<Version> saved_;
    LdInfoPanel* panel_ = nullptr;
};

TEST_F(LdInfoPanelTest, TheVersionIsFilledInAndOnlyBreaksBeforeTheTagGo) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Vesk Maker <LD_VERSION>", "Vesk Maker 3.1.7"},
        {"<LD_VERSION>\n<nobr> (beta)\nnext", "3.1.7 (beta)\nnext"},
        {"a\nb", "a\nb"},
        {"a\n<nobr>b\n<nobr>c<LD_VERSION><LD_VERSION>", "abc3.1.73.1.7"},
        {"<nobr>a\n\n<nobr>b", "<nobr>a\nb"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LdInfoPanel::FormatInfo(c.text, "3.1.7"), c.shown) << c.text;
}

TEST_F(LdInfoPanelTest, ShowingReadsTheShippedTextWithTheEditorsVersion) {
    EXPECT_FALSE(panel_->gameObject()->activeSelf());
    panel_->Toggle();
    const std::string& shown = panel_->mainLabel->text;
    EXPECT_NE(shown.find("Vesk Maker 3.1.7"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
}

TEST_F(LdInfoPanelTest, TheWindowSlidesInAndOutAndTheLastToggleWins) {
    EXPECT_FLOAT_EQ(WindowY(), -Half());
    panel_->Toggle();
    EXPECT_TRUE(panel_->gameObject()->activeSelf());
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(WindowY(), Half());

    // The panel counts as shown while it slides out, so a second toggle then hides again.
    panel_->Toggle();
    StepFrames(2);
    panel_->Toggle();
    StepSeconds(0.25);
    EXPECT_FALSE(panel_->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(WindowY(), -Half());

    // Twice quickly from hidden: the hide's slide replaces the show's and ends inactive.
    panel_->Toggle();
    StepFrames(2);
    panel_->Toggle();
    StepFrames(2);
    EXPECT_TRUE(panel_->gameObject()->activeSelf());
    StepSeconds(0.25);
    EXPECT_FALSE(panel_->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(WindowY(), -Half());
}

} // namespace
