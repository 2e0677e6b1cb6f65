/*
 * Checks the small components that change a sprite, a text style, a colour or an offset when a
 * control's state or the theme changes. The state calls take the new state first and the dark flag
 * second, while SetTheme takes the dark flag alone. They act at once, so no frames are stepped. In
 * the second test several looks share one label, so each check has to follow directly after the
 * call it belongs to.
 */
#include "src/game/ui/settings/MenuEventProbe.h"

#include "game/ui/settings/looks/SwappaleColorLabel.h"
#include "game/ui/settings/looks/SwappaleEvent.h"
#include "game/ui/settings/looks/SwappaleLabel.h"
#include "game/ui/settings/looks/SwappaleSprite.h"
#include "game/ui/settings/looks/SwappaleTransformOffset.h"
#include "game/ui/settings/looks/ThemeLabel.h"
#include "game/ui/settings/looks/ThemeSprite.h"

#include "support/EngineTest.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LooksTest : public engine::testing::EngineTest {};

TEST_F(LooksTest, SpriteLookHidesForAnUnsetSpriteAndComesBackUnselected) {
    GameObject* object = GameObject::Create("Look");
    auto* look = object->AddComponent<SwappaleSprite>();
    auto* image = object->AddComponent<Image>();
    look->mainImage = image;
    // Each sprite is an object of its own, so comparing pointers shows which one was chosen. The
    // dark selected sprite is left unset for the hidden case below.
    look->lightSelectedSprite = std::make_shared<Sprite>();
    look->lightUnselectedSprite = std::make_shared<Sprite>();
    look->darkUnselectedSprite = std::make_shared<Sprite>();
    look->disabledSprite = std::make_shared<Sprite>();

    look->SetSelected(true, false);
    EXPECT_EQ(image->sprite, look->lightSelectedSprite);
    EXPECT_TRUE(image->enabled());
    look->SetSelected(true, true);
    EXPECT_FALSE(image->enabled()) << "no dark selected sprite: hidden, not an empty box";
    look->SetDisabled(true, false);
    EXPECT_EQ(image->sprite, look->disabledSprite);
    // Selected again before it is disabled, to show that enabling does not bring the selected
    // state back. The second flag of the enabling call is true, so the dark unselected sprite is
    // expected.
    look->SetSelected(true, false);
    look->SetDisabled(true, false);
    look->SetDisabled(false, true);
    EXPECT_EQ(image->sprite, look->darkUnselectedSprite);
    EXPECT_TRUE(image->enabled());
}

TEST_F(LooksTest, EachLookFollowsOnlyItsOwnStateAndTheThemePartsTheTheme) {
    GameObject* object = GameObject::Create("Looks");
    auto* label = object->AddComponent<Text>();
    // Gives each style a name, so the checks can compare readable names and not pointers.
    auto style = [](const char* name) {
        auto s = std::make_shared<TextStyle>();
        s->name = name;
        return std::shared_ptr<const TextStyle>(s);
    };

    auto* offset = object->AddComponent<SwappaleTransformOffset>();
    offset->mainTransform = object->transform();
    offset->selectedOffset = {0, -4, 0};
    offset->unselectedOffset = {0, 0, 0};
    // Despite the name of selectedOffset, this look ignores selection and moves on a press: the
    // position stays at 0 here and goes to -4 with SetPressed.
    offset->SetSelected(true, false);
    EXPECT_TRUE(Vector3::ExactlyEquals(object->transform()->localPosition(), {0, 0, 0}));
    offset->SetPressed(true, false);
    EXPECT_TRUE(Vector3::ExactlyEquals(object->transform()->localPosition(), {0, -4, 0}));
    offset->SetPressed(false, false);
    EXPECT_TRUE(Vector3::ExactlyEquals(object->transform()->localPosition(), {0, 0, 0}));

    auto* swapLabel = object->AddComponent<SwappaleLabel>();
    swapLabel->mainLabel = label;
    swapLabel->lightSelectedMaterial = style("light selected");
    swapLabel->lightUnselectedMaterial = style("light");
    swapLabel->darkSelectedMaterial = style("dark selected");
    swapLabel->darkUnselectedMaterial = style("dark");
    swapLabel->SetSelected(true, true);
    EXPECT_EQ(label->style->name, "dark selected");
    // The dark flag is false in this call, so a look that reacted to the press would switch to a
    // light style and fail the check.
    swapLabel->SetPressed(true, false);
    EXPECT_EQ(label->style->name, "dark selected");
    swapLabel->SetSelected(false, false);
    EXPECT_EQ(label->style->name, "light");

    auto* colour = object->AddComponent<SwappaleColorLabel>();
    colour->mainLabel = label;
    colour->selectedColor = Color(1, 0, 0, 1);
    colour->unselectedColor = Color(0, 0, 1, 1);
    // Selection alone picks the colour: the dark flag is true in this call and false in the next,
    // and each time the colour set for the state appears.
    colour->SetSelected(true, true);
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    colour->SetSelected(false, false);
    EXPECT_EQ(label->color, Color(0, 0, 1, 1));

    auto* themeLabel = object->AddComponent<ThemeLabel>();
    themeLabel->mainLabel = label;
    themeLabel->lightMaterial = style("light theme");
    themeLabel->darkMaterial = style("dark theme");
    themeLabel->SetTheme(true);
    EXPECT_EQ(label->style->name, "dark theme");
    auto* themeSprite = object->AddComponent<ThemeSprite>();
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    themeSprite->mainImage = image;
    themeSprite->lightSprite = std::make_shared<Sprite>();
    themeSprite->darkSprite = std::make_shared<Sprite>();
    themeSprite->SetTheme(false);
    EXPECT_EQ(image->sprite, themeSprite->lightSprite);
}

TEST_F(LooksTest, EventLookTellsTheBusItsNameAndState) {
    auto* probe = GameObject::Create("Probe")->AddComponent<MenuEventProbe>();
    auto* look = GameObject::Create("Cell")->AddComponent<SwappaleEvent>();
    look->eventName = "Jump cell";
    look->SetSelected(true, false);
    look->SetPressed(true, false);
    look->SetSelected(false, true);
    // Three calls leave two lines: the press adds nothing, and the dark flag passed with the last
    // call is not part of the message.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"look Jump cell true", "look Jump cell false"}));
}

} // namespace
