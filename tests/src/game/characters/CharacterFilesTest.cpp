// The shipped character files build the game's characters: the cat and the copy cat on the cat's
// controller, the toast on its own, each with the game's gravity, level bounds and sound names on
// the root.

#include "engine/core/Template.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/platformer/Health.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriCharacterLevelBounds.h"
#include "game/services/ZuriSFX.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using engine::testing::PlatformerLayers;

namespace {

// The game's character classes are registered before a test reads any character file, so that the
// files can be built into the game's own types.
class ShippedCharacterFiles : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZuriCharacterClasses::Register();
    }
};

TEST_F(ShippedCharacterFiles, BuildTheGameCharactersOnTheirControllers) {
    // The shipped three and the mini-game scenes' variants of the cat and the toast.
    ASSERT_EQ(platformer::CharacterFile::RegisterAll(), 5);
    // The toast flag decides the expected class, controller and gravity settings; the player id is
    // checked as written in the file.
    struct Expected {
        const char* path;
        bool toast;
        const char* playerId;
    };
    // Five entries, as many as RegisterAll must report. A new character file therefore needs both
    // the count and this list changed.
    for (const Expected& expected :
         {Expected{"Characters/Cat", false, "Player1"}, Expected{"Characters/Toast", true, "Player1"},
          Expected{"Characters/Copy Cat", false, "Player2"},
          Expected{"Characters/Cat Pipes", false, "Player1"},
          Expected{"Characters/Toast Wall Kick", true, "Player1"}}) {
        std::shared_ptr<Template> source = Template::Load(expected.path);
        ASSERT_NE(source, nullptr) << expected.path;
        GameObject* object = Instantiate(*source, Vector3(0, 5, 0), Quaternion::identity());
        EXPECT_EQ(object->tag, "Player");
        EXPECT_EQ(object->layer(), PlatformerLayers::Player);
        auto* character = object->GetComponent<ZuriCharacter>();
        ASSERT_NE(character, nullptr) << expected.path;
        EXPECT_EQ(character->PlayerID, expected.playerId);
        EXPECT_NE(character->playerState(), nullptr);
        ZuriCharacterGravity* gravity = character->characterGravity();
        ASSERT_NE(gravity, nullptr) << expected.path;
        EXPECT_EQ(gravity->gameObject(), object) << "gravity sits on the root";
        // The two gravity settings are opposites between the kinds: on a flip the toast turns its
        // model, while the cat has its horizontal input reversed when upside down. The expected
        // values therefore come from the one flag.
        EXPECT_EQ(gravity->RotateCharacterModelOnFlip, expected.toast) << expected.path;
        EXPECT_EQ(gravity->ReverseHorizontalInputWhenUpsideDown, !expected.toast) << expected.path;
        ASSERT_NE(character->characterLevelBounds(), nullptr) << expected.path;
        EXPECT_EQ(character->characterLevelBounds()->gameObject(), object);
        // The abilities sit on a child named Abilities, not on the root. The child can be
        // deactivated without switching off the character itself.
        EXPECT_EQ(character->abilityNode.Get(), object->transform()->Find("Abilities")->gameObject());
        const ZuriSFX* sfx = object->GetComponent<ZuriSFX>();
        ASSERT_NE(sfx, nullptr);
        // A sample across cat, toast and shared sounds. The last two fields stop a running sound,
        // so their event names begin with Stop; the charge's cancel names the sound that its
        // beginning started.
        EXPECT_EQ(sfx->zuriJump.eventName, "Play_sfx_zuri_jump");
        EXPECT_EQ(sfx->kittyLand.eventName, "Play_sfx_kitty_land");
        EXPECT_EQ(sfx->die.eventName, "Play_sfx_die");
        EXPECT_EQ(sfx->toastSlapIntoWall.eventName, "Play_sfx_toast_slap_into_wall");
        EXPECT_EQ(sfx->kittyLoopTubeEnd.eventName, "Stop_sfx_kitty_loop_tube");
        EXPECT_EQ(sfx->toastChargeCancel.eventName, "Stop_sfx_toast_charge_begin");
        if (expected.toast) {
            auto* toast = dynamic_cast<PlayerToast*>(character);
            ASSERT_NE(toast, nullptr);
            EXPECT_NE(toast->toastController(), nullptr);
        } else {
            auto* cat = dynamic_cast<PlayerZuri*>(character);
            ASSERT_NE(cat, nullptr);
            EXPECT_NE(cat->kittyController(), nullptr);
            // Being the player follows from the id, not from the class: the copy cat is a
            // PlayerZuri as well, but carries Player2. The std::string makes this a comparison of
            // text rather than of pointers.
            EXPECT_EQ(cat->IsPlayer(), std::string(expected.playerId) == PlayerZuri::PLAYER_ID);
        }
        // Destroyed at once, so the next character is not built beside this one.
        Object::DestroyImmediate(object);
    }
}

} // namespace
