// The by-character trail (event 104): the source's character picks the picture and the facing.
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/presentation/SpriteTrail.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::testing {
namespace {

class CharacterTrailTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        trail = GameObject::Create("Trail")->AddComponent<SpriteTrail>();
        // Three separate sprite objects, because the test tells the pictures apart by pointer
        // alone.
        for (auto* sprite : {&trail->kittySprite, &trail->zuriSprite, &trail->toastSprite})
            *sprite = std::make_shared<Sprite>();
    }
    // The pictures of the sprites now placed, and whether each is mirrored.
    std::vector<std::pair<const Sprite*, bool>> Placed() const {
        std::vector<std::pair<const Sprite*, bool>> placed;
        for (SpriteRenderer* sprite : trail->gameObject()->GetComponentsInChildren<SpriteRenderer>())
            placed.emplace_back(sprite->sprite.get(), sprite->flipX);
        return placed;
    }
    // The event carries the source's transform and the two ends of a 9.5 unit line; the picture
    // and the facing are not passed, so the trail has to work them out from the source.
    void Play(Component& source) {
        GameUtil::Dispatch(&source, GameEvent::PlaySpriteTrailByCharacter, Ref<Transform>(source.transform()),
                           Vector3(0, 0, 0), Vector3(9.5f, 0, 0));
    }
    SpriteTrail* trail = nullptr;
};

TEST_F(CharacterTrailTest, TheCatShowsItsAssembledOrSeparateLookAndTheToastItsOwnEachWithItsFacing) {
    PlaceWall(GridRect({-10, -2}, {20, -1}));
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.5f, 0));
    PlayerToast* toast = SpawnToast(Vector3(8, 0.5f, 0));
    ASSERT_TRUE(cat && toast);
    struct Case {
        Component* source;
        bool assembled;
        bool facingRight;
        const Sprite* picture;
    };
    // The separate cat, the assembled cat and the toast each expect their own picture. The middle
    // case faces left, so it is the one that must come out mirrored.
    const Case cases[] = {
        {cat, false, true, trail->kittySprite.get()},
        {cat, true, false, trail->zuriSprite.get()},
        {toast, false, true, trail->toastSprite.get()},
    };
    for (const Case& c : cases) {
        // Set in the toast's case too, which takes back the assembled look left by the case before
        // it.
        cat->IsAssembled = c.assembled;
        if (auto* character = dynamic_cast<ZuriCharacter*>(c.source))
            character->IsFacingRight = c.facingRight;
        Play(*c.source);
        const auto placed = Placed();
        // 9.5 units at 3 apart: three pictures, all of this character and facing its way.
        ASSERT_EQ(placed.size(), 3u);
        for (const auto& [picture, flipped] : placed) {
            EXPECT_EQ(picture, c.picture);
            EXPECT_EQ(flipped, !c.facingRight);
        }
        // The sprites of one case must be gone before the next is played, or the count of three
        // would include leftovers.
        StepSeconds(3.0);
        ASSERT_TRUE(Placed().empty()) << "back in the pool";
    }
    // Anything else as the source places nothing.
    GameObject* other = GameObject::Create("Crate");
    // A bare transform with no character on its object gives the trail neither a picture nor a
    // facing.
    Play(*other->transform());
    EXPECT_TRUE(Placed().empty());
}

} // namespace
} // namespace engine::testing
