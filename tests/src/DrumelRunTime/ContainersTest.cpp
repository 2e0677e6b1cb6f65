/*
 * Checks three containers with rules that callers can trip over: a bag that deals its items in
 * random rounds, a dictionary stored as two lists, and a singleton that creates its own object.
 * The bag's order is random, so its tests compare sets and cursor positions, not sequences. The
 * singleton test steps a frame because destruction is deferred.
 */
#include "DrumelRunTime/AutoSingleton.h"
#include "DrumelRunTime/SerializedDictionary.h"
#include "DrumelRunTime/ShuffleBag.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// A stand-in of the game's own Audio singleton, kept out of the global namespace so that the two
// never meet in one program.
class Audio : public AutoSingleton<Audio> {
public:
    static constexpr std::string_view FullName = "Audio";
    // Counts the calls of ComponentInit, so a test can tell that an instance was set up exactly
    // once.
    int inits = 0;
    void ComponentInit() override { ++inits; }
};

class Containers : public engine::testing::EngineTest {};

// A set drops repeats, so n different items come out only if no item was drawn twice.
std::set<int> Round(ShuffleBag<int>& bag, int n) {
    std::set<int> drawn;
    for (int i = 0; i < n; ++i)
        drawn.insert(bag.Next());
    return drawn;
}

TEST_F(Containers, ShuffleBagCursor) {
    ShuffleBag<int> one{7};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(one.Next(), 7);
    ShuffleBag<int> empty;
    // An empty bag returns the default value, 0 for int, and does not throw.
    EXPECT_EQ(empty.Next(), 0);
    one.Clear();
    EXPECT_EQ(one.Next(), 0);
    EXPECT_EQ(one.Cursor(), -1);

    struct Case {
        const char* name;
        void (*prepare)(ShuffleBag<int>&);
    };
    // Each case ends with the items 1, 2 and 3 after a different change, some of them in the
    // middle of a round. The cursor must then be at the last index, 2, so that the next three
    // draws form a full round.
    const Case cases[] = {
        {"Add", [](ShuffleBag<int>& b) { b.Add(3); }},
        {"reShuffle", [](ShuffleBag<int>& b) { b.Add(3), b.Next(), b.reShuffle(); }},
        {"Insert", [](ShuffleBag<int>& b) { b.Next(), b.Insert(0, 3); }},
        {"RemoveAt", [](ShuffleBag<int>& b) { b.Add(3), b.Add(4), b.Next(), b.RemoveAt(b.IndexOf(4)); }},
    };
    for (const Case& c : cases) {
        ShuffleBag<int> bag{1, 2};
        c.prepare(bag);
        ASSERT_EQ(bag.Count(), 3) << c.name;
        EXPECT_EQ(bag.Cursor(), 2) << c.name;
        EXPECT_EQ(Round(bag, 3), (std::set<int>{1, 2, 3})) << c.name;
    }

    ShuffleBag<int> bag{1, 2, 3};
    // Even a failed Remove moves the cursor, to 3 - 2 = 1. Two draws then use only positions 0 and
    // 1, and the item at position 2 does not come up.
    EXPECT_FALSE(bag.Remove(42));
    EXPECT_EQ(bag.Cursor(), 1) << "old count - 2: the last position is skipped this round";
    const int last = bag[2];
    EXPECT_NE(bag.Next(), last);
    EXPECT_NE(bag.Next(), last);
    EXPECT_THROW(bag.Get(3), std::out_of_range);
    EXPECT_THROW(bag.Set(-1, 0), std::out_of_range);
    std::vector<int> target(3);
    // Three items from offset 1 would need four places, and the target has three.
    EXPECT_THROW(bag.CopyTo(target, 1), std::out_of_range);
    bag.CopyTo(target, 0);
    EXPECT_TRUE(std::is_permutation(target.begin(), target.end(), std::vector<int>{1, 2, 3}.begin()));
}

struct StringToInt : SerializedDictionary<std::string, int> {};

TEST_F(Containers, SerializedDictionaryHooks) {
    StringToInt dictionary;
    dictionary.keyData = {"a", "b", "a"};
    dictionary.valueData = {1, 2, 3};
    // The lists are read in order, so for the repeated key "a" the later value 3 replaces 1.
    dictionary.OnAfterDeserialize();
    EXPECT_EQ(dictionary.size(), 2u);
    EXPECT_EQ(dictionary["a"], 3);
    EXPECT_EQ(dictionary["b"], 2);
    dictionary.keyData = {"x", "y", "z"};
    dictionary.valueData = {1, 2};
    // Pairs are made only as far as the shorter list goes, so "z" is dropped. The earlier "a" and
    // "b" are gone too, as reading replaces the contents.
    dictionary.OnAfterDeserialize();
    EXPECT_EQ(dictionary.size(), 2u);
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keyData, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(dictionary.valueData, (std::vector<int>{1, 2}));
}

TEST_F(Containers, AutoSingletonAroundDeferredDestruction) {
    GameObject::Create("by hand")->AddComponent<Audio>();
    // The object placed by hand is ignored: a new one is created under the name "~" plus FullName
    // and kept in the holder scene, outside ordinary scenes.
    Audio* first = Audio::instance();
    EXPECT_EQ(Audio::instance(), first);
    EXPECT_EQ(first->gameObject()->name, "~Audio");
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->gameObject()->scene()->isHolder());
    Destroy(first->gameObject());
    EXPECT_EQ(Audio::instance(), first) << "until the frame's deferred destruction";
    StepFrames(1);
    Audio* second = Audio::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<Audio>().size(), 2u) << "the hand-placed one is never taken";
}

} // namespace
