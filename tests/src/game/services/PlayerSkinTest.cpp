/*
 * Checks how skins are chosen, stepped through, saved and unlocked, and how vendor codes map to
 * skin keys. The fixture installs a small skin catalogue, Make adds a manager to the scene, and
 * the tests then mix calls on that manager with static ones that work on the shared instance.
 * Choices are read back through the progress cache, to show that they were stored and not just
 * held in memory. The vendor tests need no manager: they fill a settings object by hand or read
 * the shipped one.
 */
#include "ProgressFixture.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Time.h"
#include "engine/events/EventListener.h"
#include "engine/math/Random.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinVendorSettings.h"

using namespace engine;
using namespace progresstest;

namespace {

// Counts PlayerSkinChanged events, so a test can tell that each choice announces itself once.
class SkinChangeCounter : public EventListener {
public:
    int changes = 0;
    void OnChanged() { ++changes; }

protected:
    const ListenerTable& Listeners() const override {
        // Being a function static, the table is built on the first call and then shared by all
        // counters.
        static const ListenerTable table{
            On<&SkinChangeCounter::OnChanged>("OnChanged", {GameEvent::PlayerSkinChanged})};
        return table;
    }
};

class PlayerSkinTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        InstallWorlds({});
        // The flag says whether a skin counts towards progress. The numbers have gaps (0, 1, 3 and
        // 0, 5), so stepping by plain addition would land on skins that do not exist, and one key
        // has no digits at all.
        InstallSkins({{"Duvev Skin 0", true},
                      {"Duvev Skin 1", false},
                      {"Duvev Skin 3", true},
                      {"Duvev Skin", true},
                      {"Toast Skin 0", true},
                      {"Toast Skin 5", false}});
    }
    PlayerSkinManager* Make() {
        auto* manager = GameObject::Create("Skins")->AddComponent<PlayerSkinManager>();
        // The manager gets one frame to start before a test uses it.
        StepFrames(1);
        return manager;
    }
};

TEST(PlayerSkinNumbers, FirstRunOfDigitsAndWrappingSteps) {
    struct Key {
        const char* key;
        std::optional<int32_t> number;
    };
    // The number ends at the first non-digit, so "3b45" gives 3. Leading zeros are accepted, and a
    // number too large for 32 bits counts as no number instead of being cut down.
    for (Key row : {Key{"Duvev Skin 12", 12}, Key{"Toast Skin 3b45", 3}, Key{"Skin", std::nullopt},
                    Key{"", std::nullopt}, Key{"Duvev Skin 99999999999", std::nullopt}, Key{"007", 7}}) {
        EXPECT_EQ(PlayerSkinSettings::KeyNumber(row.key), row.number) << row.key;
    }
    const std::vector<int> available = {0, 1, 3};
    struct Step {
        int current, next, prev;
    };
    // The current number need not be in the list. From 2 the steps go to the nearest neighbours, 3
    // and 1; from 9, beyond the end, next wraps to 0 and previous gives 3.
    for (Step row : {Step{3, 0, 1}, Step{0, 1, 3}, Step{1, 3, 0}, Step{2, 3, 1}, Step{9, 0, 3}}) {
        EXPECT_EQ(PlayerSkinManager::NextNumber(available, row.current), row.next) << row.current;
        EXPECT_EQ(PlayerSkinManager::PrevNumber(available, row.current), row.prev) << row.current;
    }
    EXPECT_FALSE(PlayerSkinManager::NextNumber({}, 0).has_value());
}

TEST_F(PlayerSkinTest, SteppingGoesOverEverySkinOfTheKindUnlockedOrNotAndSaves) {
    PlayerSkinManager* manager = Make();
    EXPECT_EQ(PlayerSkinManager::GetAvailableKittyIndices(), (std::vector<int>{0, 1, 3}))
        << "a key without digits stays out";
    EXPECT_EQ(PlayerSkinManager::GetAvailableToastIndices(), (std::vector<int>{0, 5}));
    auto* counter = GameObject::Create("Counter")->AddComponent<SkinChangeCounter>();
    manager->UseKittySkin(3);
    // Skin 3 is the last one, so next wraps round to 0.
    PlayerSkinManager::UseNextKittySkin();
    EXPECT_EQ(manager->skinData.kittySkinKey, "Duvev Skin 0");
    manager->UseKittySkin(3);
    // Skin 1 does not count towards progress, yet stepping back from 3 still stops on it.
    PlayerSkinManager::UsePrevKittySkin();
    EXPECT_EQ(manager->skinData.kittySkinKey, "Duvev Skin 1");
    EXPECT_EQ(PlayerSkinManager::GetCurrentKittyIndex(), 1);
    EXPECT_EQ(manager->currentKittySkinSettings->key, "Duvev Skin 1");
    PlayerSkinManager::UsePrevToastSkin();
    EXPECT_EQ(manager->skinData.toastSkinKey, "Toast Skin 5");
    // Two direct choices and three steps make five events.
    EXPECT_EQ(counter->changes, 5);
    // Nothing here called Save, so the choices must have been written as they were made.
    auto stored = PlayerSkinManager::LoadSkinDataFromCache(*GameProgress::Cache());
    EXPECT_EQ(stored.kittySkinKey, "Duvev Skin 1");
    EXPECT_EQ(stored.toastSkinKey, "Toast Skin 5");
    EXPECT_FALSE(manager->IsDefault());
    manager->ResetSkins();
    EXPECT_TRUE(manager->IsDefault());
    // The reset is written to the cache too, otherwise the next load would bring the old skin
    // back.
    EXPECT_EQ(PlayerSkinManager::LoadSkinDataFromCache(*GameProgress::Cache()).kittySkinKey, "Duvev Skin 0");
}

TEST_F(PlayerSkinTest, SlotWithoutAChoiceShowsTheDefaultsAndAKeyWithoutAnAssetStaysStored) {
    PlayerSkinManager* manager = Make();
    EXPECT_TRUE(manager->IsDefault());
    EXPECT_EQ(PlayerSkinManager::GetCurrentKittySettings()->key, "Duvev Skin 0");
    EXPECT_EQ(PlayerSkinManager::GetCurrentToastSettings()->key, "Toast Skin 0");

    PlayerSkinData gone;
    gone.kittySkinKey = "Duvev Skin 42";
    GameProgress::Cache()->Save(PlayerSkinData::KEY, gone);
    // Loading finds no asset for number 42, so the settings pointer is null, while the index still
    // comes from the digits in the stored key.
    manager->Load();
    EXPECT_EQ(manager->currentKittySkinSettings, nullptr);
    EXPECT_EQ(PlayerSkinManager::GetCurrentKittyIndex(), 42);
    // Saving must write the unknown key back unchanged; replacing it with a default here would
    // lose the player's choice.
    manager->Save();
    EXPECT_EQ(PlayerSkinManager::LoadSkinDataFromCache(*GameProgress::Cache()).kittySkinKey, "Duvev Skin 42");
    EXPECT_EQ(PlayerSkinManager::GetSettings("Duvev Skin 3")->key, "Duvev Skin 3");
    EXPECT_EQ(PlayerSkinManager::GetSettings("Toast Skin 5")->key, "Toast Skin 5");
    EXPECT_EQ(PlayerSkinManager::GetKittySettings(""), nullptr);
}

TEST_F(PlayerSkinTest, OnlyCountingSkinsMakeTheProgressKeysAndTheFirstManagerStays) {
    // No manager exists yet, so there are no visible keys, but the progress keys can already be
    // read from the catalogue. They come sorted, with "Duvev Skin" first although it was installed
    // after "Duvev Skin 3".
    EXPECT_FALSE(PlayerSkinManager::GetVisibleSettingsKeys().has_value());
    EXPECT_EQ(PlayerSkinManager::ProgressSkinKeys(),
              (std::vector<std::string>{"Duvev Skin", "Duvev Skin 0", "Duvev Skin 3", "Toast Skin 0"}));
    PlayerSkinManager* first = Make();
    // A Ref reads as null once its object is destroyed, which shows that the second manager
    // removed itself within the frame.
    Ref<PlayerSkinManager> second = GameObject::Create("Second")->AddComponent<PlayerSkinManager>();
    StepFrames(1);
    EXPECT_EQ(PlayerSkinManager::instance.Get(), first);
    EXPECT_EQ(second.Get(), nullptr);

    EXPECT_FALSE(GameProgress::IsAllSkinsUnlocked());
    // Cleared first, so that the true below can come only from the unlocking.
    GameProgress::ShouldSave = false;
    PlayerSkinManager::UnlockAllVisibleSkins();
    EXPECT_TRUE(GameProgress::ShouldSave);
    EXPECT_TRUE(GameProgress::IsAllSkinsUnlocked());
    // Toast Skin 5 does not count towards progress, so everything can be reported as unlocked
    // while it is still locked. UnlockAllSkins reaches it as well.
    EXPECT_FALSE(GameProgress::IsUnlock("Toast Skin 5"));
    PlayerSkinManager::UnlockAllSkins();
    EXPECT_TRUE(GameProgress::IsUnlock("Toast Skin 5"));
}

PlayerSkinVendorSettings Vendor() {
    PlayerSkinVendorSettings vendor;
    // One code stands for two skins and one bundle name appears twice, so the tests can tell that
    // the first entry wins.
    vendor.keyCodes = {{"Duvev Skin 1", "012012012012", "first"},
                       {"Toast Skin 5", "012012012012", "same code"},
                       {"Duvev Skin 3", "2", "short"}};
    vendor.bundleCodes = {{"Bundle A", {"Duvev Skin 1", "Toast Skin 5"}}, {"Bundle A", {"Duvev Skin 3"}}};
    return vendor;
}

TEST_F(PlayerSkinTest, VendorMatchesExactlyAndTheFirstEntryWins) {
    const PlayerSkinVendorSettings vendor = Vendor();
    EXPECT_EQ(vendor.CheckMatch("012012012012"), "Duvev Skin 1");
    EXPECT_TRUE(HasLog("Match: Duvev Skin 1"));
    EXPECT_EQ(vendor.CheckMatch("2"), "Duvev Skin 3");
    // One digit short, one digit too many, empty, and a full-width 2: the comparison allows no
    // prefix, no extra text and no look-alike character.
    for (const char* code : {"01201201201", "0120120120120", "", "２"}) {
        EXPECT_FALSE(vendor.CheckMatch(code).has_value()) << code;
        EXPECT_TRUE(HasLog(std::string("Not Match: ") + code)) << code;
    }
    // The first "Bundle A" has two keys and the second has one, so a size of 2 identifies the
    // first.
    EXPECT_EQ(vendor.GetBundleCode("Bundle A").skinKeys.size(), 2u);
    EXPECT_TRUE(vendor.GetBundleCode("Bundle B").IsNull());
    // A bundle without keys counts as null even when it has a name.
    EXPECT_TRUE((SkinBundleCodes{"Bundle C", {}}).IsNull());

    auto shipped = PlayerSkinVendorSettings::GetSettings();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->CheckMatch("112200112200"), "Duvev Skin 1");
    EXPECT_EQ(shipped->GetBundleCode("Skin Bundle 1").skinKeys,
              (std::vector<std::string>{"Duvev Skin 2", "Toast Skin 1"}));
}

TEST_F(PlayerSkinTest, PrintAllCodesText) {
    PlayerSkinVendorSettings vendor;
    vendor.keyCodes = {{"Duvev Skin 1", "012012012012", "first"}};
    EXPECT_EQ(vendor.AllCodesText(), "first\nDuvev Skin 1\n012012012012\n"
                                     "跳左右跳 左右跳左 右跳左右 \n"
                                     "\u2B06\uFE0F\u2B05\uFE0F\u27A1\uFE0F\u2B06\uFE0F "
                                     "\u2B05\uFE0F\u27A1\uFE0F\u2B06\uFE0F\u2B05\uFE0F "
                                     "\u27A1\uFE0F\u2B06\uFE0F\u2B05\uFE0F\u27A1\uFE0F \n"
                                     "JLRJ LRJL RJLR \n"
                                     "\n\n\n");
    vendor.PrintAllCodes();
    EXPECT_TRUE(HasLog("JLRJ LRJL RJLR \n", LogLevel::Info));
}

TEST_F(PlayerSkinTest, GeneratedCodesComeFromTheRunsSeededGenerator) {
    const PlayerSkinVendorSettings vendor;
    Random::InitState(1);
    const std::string first = vendor.GenerateRawCode();
    // Seeding again with the same value must repeat the code, so the generator may draw on nothing
    // but this random state.
    Random::InitState(1);
    EXPECT_EQ(vendor.GenerateRawCode(), first);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first.find_first_not_of("012"), std::string::npos) << first;
}

} // namespace
