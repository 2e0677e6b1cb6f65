// The ride's course files: the shipped courses read whole, and every damaged copy in the reader's
// corpus is refused with one error naming the file and the field at fault.

#include "game/hub/ride/RollerCourse.h"
#include "game/hub/ride/RollerAwards.h"
#include "support/FuzzCorpus.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs RollerCourse's two ways in, ReadFile on a path and Parse on bytes already in memory, and
// checks what a read gives back: the course or nothing, the error text and the list of warnings.
// The shipped files are compared field by field with a table. The damaged ones come from a corpus
// whose entries say whether they are damaged, and each is matched by name to the text its error
// must hold.
TEST(RollerCourseFileTest, TheShippedCoursesReadWithEveryAwardItemAndAnEnding) {
    const std::filesystem::path folder =
        std::filesystem::path(ZURI_SOURCE_DIR) / "content" / RollerCourse::kFolder;
    const struct {
        const char* file;
        int award;
        bool intro;
        EnterWorldBaseReason finish;
        EnterWorldBaseReason end;
    } cases[] = {
        {"Roller Coaster 1.json", 1, true, EnterWorldBaseReason::Finish_W01,
         EnterWorldBaseReason::RollerEnd_W01},
        {"Roller Coaster 2.json", 2, false, EnterWorldBaseReason::Finish_W04,
         EnterWorldBaseReason::RollerEnd_W04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        std::vector<std::string> warnings;
        auto course = RollerCourse::ReadFile(folder / c.file, error, warnings);
        // An assertion here, since the lines below dereference the course; it ends the whole test,
        // so a first file that fails leaves the second unread.
        ASSERT_TRUE(course) << error;
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(course->award, c.award);
        EXPECT_EQ(course->playIntroOnAwake, c.intro);
        EXPECT_EQ(course->finishReason, c.finish);
        EXPECT_EQ(course->endReason, c.end);
        const RollerAwards& awards = RollerAwards::Get();
        // Equal, not at least: the reader refuses too few items, as bad-nine-items.json shows, and
        // this also catches a shipped course with one too many.
        EXPECT_EQ(course->Count(RollerCourseKind::Collectable),
                  c.award == 1 ? awards.roller1Required : awards.roller2Required);
        EXPECT_EQ(course->Count(RollerCourseKind::Ending), 1);
        EXPECT_EQ(course->cameras.size(), 5u);
    }
}

TEST(RollerCourseFileTest, EveryDamagedCopyIsRefusedNamingFileAndField) {
    // Each fragment is searched for inside the error, so it may leave out what varies: the paddle
    // entries begin at .toTrack and do not pin the object's index.
    const std::map<std::string, std::string> expected{
        {"bad-camera-6-of-5.json", ": objects[0].camera: not from 1 to 5"},
        {"bad-camera-zero.json", ": objects[0].camera: not from 1 to 5"},
        {"bad-empty-track.json", ": tracks[0].points: fewer than two distinct points"},
        {"bad-nan.json", ": (file): not valid JSON"},
        {"bad-nine-items.json", ": objects: 9 items, fewer than the award's 10"},
        {"bad-no-ending.json", ": objects: no ending"},
        {"bad-no-track.json", ": tracks: no track"},
        {"bad-not-json.json", ": (file): not valid JSON"},
        {"bad-one-distinct-point.json", ": tracks[0].points: fewer than two distinct points"},
        {"bad-paddle-own-track.json", ".toTrack: the paddle's own track"},
        {"bad-paddle-unknown-track.json", ".toTrack: \"nowhere\" names no track"},
        {"bad-percent.json", ": objects[0].percent: not a percent from 0 to 1"},
        {"bad-reason.json", ": finishReason: \"Finish_W09\" names no reason"},
        {"bad-repeated-track.json", ": tracks[1].name: \"main\" repeats a track's name"},
        {"bad-speed.json", ": normalSpeed: not above 0"},
        {"bad-speed-overflow.json", ": normalSpeed: not a finite number"},
        {"bad-too-many-points.json", ": tracks[0].points: more than 4096 entries"},
        {"bad-unknown-track.json", ": objects[0].track: \"nowhere\" names no track"},
        {"bad-wrong-type.json", ": tracks: not a list"},
    };
    size_t damaged = 0;
    for (const auto& file : engine::testing::ReadFuzzCorpus("ride_course")) {
        SCOPED_TRACE(file.name);
        std::string error;
        std::vector<std::string> warnings;
        const auto course = RollerCourse::Parse(file.bytes, file.name, error, warnings);
        EXPECT_EQ(course.has_value(), !file.damaged) << error;
        if (!file.damaged)
            continue;
        ++damaged;
        // rfind with a start of 0 can match at position 0 alone, which makes it a test for a
        // prefix.
        EXPECT_EQ(error.rfind(file.name + ": ", 0), 0u) << error;
        auto it = expected.find(file.name);
        // A damaged file with no entry stops the test here, before the iterator is dereferenced.
        ASSERT_NE(it, expected.end()) << "no expectation for " << file.name << ": " << error;
        EXPECT_NE(error.find(it->second), std::string::npos) << error;
    }
    // The opposite gap: 19 entries but 18 damaged files would mean an expectation that no file
    // exercised.
    EXPECT_EQ(damaged, expected.size());
}

TEST(RollerCourseFileTest, AnUnknownMemberIsOneWarningAndAnOversizedFileIsRefused) {
    const auto files = engine::testing::ReadFuzzCorpus("ride_course");
    for (const auto& file : files) {
        if (file.name != "unknown-member.json")
            continue;
        std::string error;
        std::vector<std::string> warnings;
        // Parse uses the name it is given in its messages: c.json, not the file's own name, heads
        // the warning below.
        ASSERT_TRUE(RollerCourse::Parse(file.bytes, "c.json", error, warnings)) << error;
        EXPECT_EQ(warnings, (std::vector<std::string>{"c.json: colour: unknown member"}));
    }
    std::string error;
    std::vector<std::string> warnings;
    // One byte over the limit, and blanks alone are not valid JSON either; an error about the size
    // shows that it is checked before the text is parsed.
    EXPECT_FALSE(
        RollerCourse::Parse(std::string(RollerCourse::kMaxFileSize + 1, ' '), "c.json", error, warnings));
    EXPECT_EQ(error, "c.json: (file): larger than 1048576 bytes");
}

} // namespace
