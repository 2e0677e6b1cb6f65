// The framework's own character files (the shipped ones with the framework's classes in place of the
// game's, which these tests cannot see) build their templates; a table of damaged files gives one
// error each, naming the file, the component and the field, and registers nothing.

#include "engine/platformer/CharacterFile.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/CharacterCrushDetection.h"
#include "engine/platformer/CharacterGravity.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "engine/platformer/CharacterJump.h"
#include "engine/platformer/CharacterLevelBounds.h"
#include "engine/platformer/InputManager.h"
#include "engine/render/Animator.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"
#include "support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;
using nlohmann::json;

namespace {

// A content folder of framework-only character files.
std::filesystem::path FrameworkContent() {
    // The path starts from the source folder fixed at build time, so the working directory does
    // not matter.
    return std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/platformer";
}

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, on which
// json::parse throws in the callers.
std::string FrameworkText(const std::string& name) {
    std::ifstream in(FrameworkContent() / "characters" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the content folder somewhere else for as long as it lives.
class ContentFolder {
public:
    // Keeps its own copy of the old value, because the pointer from getenv need not survive the
    // setenv below.
    explicit ContentFolder(const std::filesystem::path& folder) {
        if (const char* previous = std::getenv("ZURI_CONTENT_DIR"))
            previous_ = previous;
        setenv("ZURI_CONTENT_DIR", folder.c_str(), 1);
    }
    // Puts back what the constructor found. Nested objects undo each other in reverse order, so an
    // inner folder gives way to the outer one at the end of its block.
    ~ContentFolder() {
        if (previous_)
            setenv("ZURI_CONTENT_DIR", previous_->c_str(), 1);
        else
            unsetenv("ZURI_CONTENT_DIR");
    }
    // A copy would restore the variable a second time, possibly while another folder is meant to
    // be in force.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

private:
    // Empty optional means the variable was not set at all, which the destructor must tell apart
    // from one set to an empty string.
    std::optional<std::string> previous_;
};

// As a member, the folder is in force before SetUp runs and until after TearDown, so each test
// body can register files by paths relative to it.
class CharacterFiles : public engine::testing::EngineTest {
protected:
    ContentFolder content_{FrameworkContent()};
};

// Keeps the order of the character's own list, so that comparing the result pins the order of the
// abilities as well as their presence.
std::vector<std::string> AbilityTypes(const Character& character) {
    std::vector<std::string> names;
    for (CharacterAbility* ability : character.abilities())
        names.push_back(ability->TypeName());
    return names;
}

TEST_F(CharacterFiles, TheThreeShippedFilesBuildTheirTemplates) {
    // The count must match before the loop, since each template below is loaded from what this
    // call registered.
    ASSERT_EQ(CharacterFile::RegisterAll(), 3);
    struct Expected {
        const char* path;
        const char* playerId;
        std::vector<std::string> abilities;
    };
    // The root's two abilities come first, then those of the ability node. CharacterLevelBounds is
    // absent although the root carries it, as checked further down: it is a component but not one
    // of the character's abilities.
    const std::vector<std::string> catAbilities = {
        "platformer::CharacterGravity", "platformer::CharacterCrushDetection",
        "platformer::CharacterHorizontalMovement", "platformer::CharacterJump"};
    for (const Expected& expected :
         {Expected{"Characters/Cat", "Player1", catAbilities},
          Expected{"Characters/Toast",
                   "Player1",
                   {"platformer::CharacterGravity", "platformer::CharacterCrushDetection"}},
          Expected{"Characters/Copy Cat", "CopyCat", catAbilities}}) {
        // Templates are found under "Characters/" and a character name, which may hold a space as
        // in "Copy Cat".
        std::shared_ptr<Template> source = Template::Load(expected.path);
        ASSERT_NE(source, nullptr) << expected.path;
        GameObject* object = Instantiate(*source, Vector3(0, 5, 0), Quaternion::identity());
        auto* character = object->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(object->tag, "Player");
        EXPECT_EQ(object->layer(), engine::testing::PlatformerLayers::Player);
        EXPECT_EQ(character->PlayerID, expected.playerId);
        EXPECT_EQ(AbilityTypes(*character), expected.abilities) << expected.path;
        EXPECT_NE(character->CharacterAnimator.Get(), nullptr);
        // The reference must lead to the child of this very instance, not to an object shared
        // through the template.
        EXPECT_EQ(character->CharacterModel.Get(), object->transform()->Find("Model")->gameObject());
        BodyController* body = character->controller();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Parameters.Gravity, -30.0f);
        EXPECT_EQ(body->MovingPlatformMask,
                  LayerMask::Of(engine::testing::PlatformerLayers::MovingPlatforms));
        // The saved mask must already match the one in use when the character has only just been
        // built, since no frame has run yet.
        EXPECT_EQ(body->SavedPlatformMask, body->PlatformMask);
        // Gravity, crush detection and level bounds sit on the root, outside the ability node.
        EXPECT_NE(object->GetComponent<CharacterGravity>(), nullptr);
        EXPECT_NE(object->GetComponent<CharacterCrushDetection>(), nullptr);
        EXPECT_NE(object->GetComponent<CharacterLevelBounds>(), nullptr);
        auto* crush = object->GetComponent<CharacterCrushDetection>();
        ASSERT_NE(crush->AbilityStartFeedbacks, nullptr);
        EXPECT_EQ(crush->AbilityStartFeedbacks->duration, 0.5f);
        // Removed at once, so that the next round starts without this character in the scene.
        Object::DestroyImmediate(object);
    }
}

TEST_F(CharacterFiles, TheBuiltCatLandsAndWalksOnAFloor) {
    // An assertion rather than an expectation, because the loaded template is dereferenced below
    // without a check.
    ASSERT_TRUE(CharacterFile::Register("characters/cat.json"));
    engine::testing::MakeBlock("Floor", {0, -0.5f}, {40, 1});
    GameObject* cat =
        Instantiate(*Template::Load("Characters/Cat"), Vector3(0, 2, 0), Quaternion::identity());
    auto* walk = cat->GetComponent<Character>()->FindAbility<CharacterHorizontalMovement>();
    // 64 frames are 1 s. A fall of 2 units under gravity -30 takes sqrt(2 * 2 / 30), about 0.37 s
    // or 24 frames, so the cat has landed well before the checks.
    StepFrames(64);
    EXPECT_TRUE(cat->GetComponent<BodyController>()->State.IsGrounded());
    EXPECT_NEAR(cat->transform()->position().y, 0.0f, 1e-4f)
        << "the collider's offset puts its bottom at the feet";
    walk->SetHorizontalMove(1);
    StepFrames(64);
    // More than 8 units in 1 s also shows that walking gets up to speed quickly. The floor reaches
    // x 20, so the cat is still on it.
    EXPECT_GT(cat->transform()->position().x, 8.0f);
    EXPECT_EQ(cat->GetComponent<Character>()->MovementState.CurrentState, MovementStates::Walking);
}

TEST_F(CharacterFiles, TheBuiltCatJumpsToItsJumpHeightOnTheJumpButton) {
    ASSERT_TRUE(CharacterFile::Register("characters/cat.json"));
    // The manager exists before the cat is built, so that the cat can link to it in its first
    // frames.
    auto* input = GameObject::Create("Input")->AddComponent<InputManager>();
    engine::testing::MakeBlock("Floor", {0, -0.5f}, {40, 1});
    GameObject* cat =
        Instantiate(*Template::Load("Characters/Cat"), Vector3(0, 0, 0), Quaternion::identity());
    auto* character = cat->GetComponent<Character>();
    // A few frames let the character start, find its input manager and settle on the floor; a jump
    // needs both.
    StepFrames(4);
    ASSERT_EQ(character->LinkedInputManager.Get(), input);
    ASSERT_TRUE(character->controller()->State.IsGrounded());
    // Writes the button's state directly in place of a real key press, and the next frame's input
    // handling picks it up.
    input->JumpButton->State = InputButton::ButtonStates::ButtonDown;
    StepFrames(1);
    EXPECT_EQ(character->MovementState.CurrentState, MovementStates::Jumping);
    float top = 0;
    // Follows the jump until it lands. A 3 unit jump under gravity -30 leaves the floor at sqrt(2
    // * 30 * 3), about 13.4 units/s, and is in the air for about 0.89 s or 57 frames. The limit of
    // 64 covers that and stops the loop if the landing is never reported.
    for (int frame = 0; frame < 64 && !character->controller()->State.JustGotGrounded; ++frame) {
        StepFrames(1);
        top = std::max(top, cat->transform()->position().y);
    }
    // The peak may fall between two frames, so the highest sample can lie a little under 3: half a
    // frame off costs 0.5 * 30 * (1/128)^2, about 0.001. It can't lie above the arc, so the upper
    // limit below allows for rounding only.
    EXPECT_NEAR(top, 3.0f, 0.02f) << "the exact arc peaks at JumpHeight, sampled at 1/64 s";
    EXPECT_LE(top, 3.0f + 1e-4f);
    // Gives the cat another second to settle, so that the checks see a lasting state and not the
    // frame of landing.
    StepFrames(64);
    EXPECT_TRUE(character->controller()->State.IsGrounded());
    EXPECT_EQ(character->MovementState.CurrentState, MovementStates::Idle) << "landing ends the jump";
}

// One row of the table: a single piece of damage and the text its error must hold. The name also
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadFile {
    const char* name;
    // A JSON pointer into the cat's file and the value put there; a null pointer means "replace the text".
    const char* pointer;
    // With a null pointer this is a JSON string whose content is the whole text of the file.
    json value;
    // The message must hold this text (it names the field).
    const char* names;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages instead of
// the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// Needs no content folder: the text goes straight to the parser together with a made-up file name,
// and nothing is registered.
class CharacterBadFiles : public engine::testing::EngineTest,
                          public ::testing::WithParamInterface<BadFile> {};

// Takes a sound file, damages one place and parses the result, so that the error can only come
// from that place.
TEST_P(CharacterBadFiles, AreRefusedWithOneErrorNamingFileAndField) {
    const BadFile& bad = GetParam();
    std::string text;
    if (bad.pointer) {
        json doc = json::parse(FrameworkText("cat.json"));
        // Indexing by a JSON pointer replaces a value that exists and creates a key that does not.
        // The rows with unknown fields rely on the second: "/colour" adds a new key to the top
        // object.
        doc[json::json_pointer(bad.pointer)] = bad.value;
        text = doc.dump();
    } else {
        text = bad.value.get<std::string>();
    }
    std::string error;
    EXPECT_FALSE(CharacterDescription::Parse(text, "content/characters/bad.json", error).has_value());
    // A search from position 0 backwards can only match at the start, so this checks that the
    // message begins with the file's name.
    EXPECT_EQ(error.rfind("content/characters/bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(bad.names), std::string::npos) << error;
}

// NaN has to be given as text, because the library writes a NaN number as null when it dumps a
// document.
const json kNaNText = "{\"version\": 1, \"name\": \"Cat\", \"layer\": NaN}";

// Each pointer is mirrored by the place in the expected message: "/nodes/1/components/1" comes
// back as nodes[1].components[1]. Rows at the edge of a range pin whether it is open: RayOffset is
// refused at both 0 and 0.5, and Gravity at 0. HugeNumber uses -1e39, which a double can hold but
// a float, ending near 3.4e38, cannot, so the text parses and the field is refused. The closing
// lambda takes each test's name from its row.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterBadFiles,
    ::testing::Values(
        BadFile{"NotJson", nullptr, "{\"version\": 1,", "file: does not parse"},
        BadFile{"NonFiniteText", nullptr, kNaNText, "file: does not parse"},
        BadFile{"OtherMajorVersion", "/version", 2, "version: 2 is not a version"},
        BadFile{"UnknownTopField", "/colour", "red", "file: \"colour\" is not a known field"},
        BadFile{"UnknownType", "/components/1/type", "CharacterFly",
                "components[1] (CharacterFly): \"type\""},
        BadFile{"UnknownField", "/nodes/1/components/1/settings/Jumpheight", 3,
                "nodes[1].components[1] (CharacterJump): \"Jumpheight\" is not a field"},
        BadFile{"UnknownLayer", "/controller/settings/PlatformMask/0", "Platformz",
                "controller (BodyController): \"PlatformMask\" names an unknown layer \"Platformz\""},
        BadFile{"UnknownObjectLayer", "/layer", "Players", "layer: \"Players\" is not a known layer"},
        BadFile{"UnknownState", "/nodes/1/components/1/blockingMovementStates/0", "Flying",
                "nodes[1].components[1]: \"blockingMovementStates\" names an unknown state \"Flying\""},
        BadFile{"UnknownChoice", "/components/2/settings/DetectionDirection", "Sideways",
                "components[2] (CharacterCrushDetection): \"DetectionDirection\" has an unknown value"},
        BadFile{"WrongType", "/nodes/1/components/1/settings/JumpHeight", "high",
                "(CharacterJump): \"JumpHeight\" must be a number"},
        BadFile{"WrongTypeFlag", "/nodes/1/components/0/settings/ReadInput", 1,
                "(CharacterHorizontalMovement): \"ReadInput\" must be true or false"},
        BadFile{"HugeNumber", "/controller/settings/Gravity", -1e39, "\"Gravity\" must be a finite number"},
        BadFile{"UnresolvedNode", "/character/settings/CharacterModel/node", "Modle",
                "character (Character): \"CharacterModel\" refers to \"Modle\""},
        BadFile{"UnresolvedType", "/character/settings/CharacterAnimator/type", "CharacterJump",
                "\"CharacterAnimator\" refers to \"Model\" (CharacterJump), which does not resolve"},
        BadFile{"UnknownAbilityNode", "/additionalAbilityNodes/0", "Abilitys", "additionalAbilityNodes"},
        BadFile{"GravityNotNegative", "/controller/settings/Gravity", 0, "\"Gravity\" must be negative"},
        BadFile{"NegativeMaxVelocity", "/controller/settings/MaxVelocity", json::array({-1, 5}),
                "\"MaxVelocity\" must not be negative"},
        BadFile{"TooFewRays", "/controller/settings/NumberOfHorizontalRays", 1,
                "\"NumberOfHorizontalRays\" must be 2 to 32"},
        BadFile{"RayOffsetTooLarge", "/controller/settings/RayOffset", 0.5,
                "\"RayOffset\" must lie in (0, 0.5)"},
        BadFile{"RayOffsetZero", "/controller/settings/RayOffset", 0, "\"RayOffset\" must lie in (0, 0.5)"},
        BadFile{"SlowFallAboveOne", "/controller/settings/SlowFallFactor", 1.5,
                "\"SlowFallFactor\" must lie in [0, 1]"},
        BadFile{"NegativeFeedbackDuration", "/components/2/startFeedbacks/duration", -1,
                "\"startFeedbacks.duration\" must not be negative"},
        BadFile{"AbilityKeysOnAComponent", "/components/0/permitted", true,
                "components[0] (Health): \"permitted\" applies to abilities only"},
        BadFile{"ControllerOfTheWrongClass", "/controller/type", "Character",
                "controller (Character): \"type\" is not a body controller"},
        BadFile{"UnknownParent", "/nodes/1/parent", "Body", "nodes[1]: \"parent\" \"Body\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(CharacterFiles, ARefusedFileRegistersNoTemplateAndTheLevelReportsTheMissingOne) {
    namespace fs = std::filesystem;
    // The damaged file goes into a content folder of the test's own, so the fixtures in the source
    // tree stay untouched.
    const fs::path content = dataDir() / "content";
    fs::create_directories(content / "characters");
    json doc = json::parse(FrameworkText("cat.json"));
    // A name of its own keeps the later lookup from finding any template registered for the real
    // cat.
    doc["name"] = "Broken Cat";
    doc["controller"]["settings"]["Gravity"] = 5;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Register reads it.
    std::ofstream(content / "characters/broken.json") << doc.dump();
    {
        // Overrides the fixture's folder for this block only. Its destructor brings the fixture's
        // folder back.
        ContentFolder broken(content);
        // The expected error is announced before the call that logs it.
        ExpectError(
            "content/characters/broken.json: controller (BodyController): \"Gravity\" must be negative");
        EXPECT_FALSE(CharacterFile::Register("characters/broken.json"));
    }
    // Loading under the refused file's character name must give null, and the log must name the
    // path asked for.
    EXPECT_EQ(Template::Load("Characters/Broken Cat"), nullptr);
    EXPECT_TRUE(HasLog("Characters/Broken Cat"));
}

} // namespace
