# Run by the build when the checkout's commit moves, and at configure time (cmake -P): writes the
# build's version source, replacing the file only when its text changed so that nothing recompiles
# needlessly. The time is the commit's (SOURCE_DATE_EPOCH when set), never the clock's, so a build
# with no new commit writes the same text. Inputs: SOURCE_DIR, OUTPUT.
include(${CMAKE_CURRENT_LIST_DIR}/VersionNumbers.cmake)

set(hash "unknown")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} log -1 --format=%H%x20%ct
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND out MATCHES "^([0-9a-f]+) ([0-9]+)$")
        string(SUBSTRING "${CMAKE_MATCH_1}" 0 8 hash)
        set(commitTime "${CMAKE_MATCH_2}")
    endif()
endif()
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set: a packager's value wins, else the
# commit's time stands in; outside a checkout the time is the epoch.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    if(DEFINED commitTime)
        set(ENV{SOURCE_DATE_EPOCH} "${commitTime}")
    else()
        set(ENV{SOURCE_DATE_EPOCH} 0)
    endif()
endif()
string(TIMESTAMP built "%Y-%m-%d %H:%M:%S" UTC)

string(REPLACE "." ";" game_parts "${ZURI_GAME_VERSION}")
string(REPLACE "." ";" level_parts "${ZURI_LEVEL_FORMAT_VERSION}")
list(GET game_parts 0 game_major)
list(GET game_parts 1 game_minor)
list(GET game_parts 2 game_build)
list(GET level_parts 0 level_major)
list(GET level_parts 1 level_minor)
list(GET level_parts 2 level_build)

set(text "// Written by the build (src/version/GenerateBuildInfo.cmake); do not edit.
#include \"version/BuildInfo.h\"

const BuildInfo::Numbers BuildInfo::kGameVersion{${game_major}, ${game_minor}, ${game_build}};
const char* const BuildInfo::kLevelFormatName = \"${ZURI_LEVEL_FORMAT_NAME}\";
const BuildInfo::Numbers BuildInfo::kLevelFormatVersion{${level_major}, ${level_minor}, ${level_build}};
const char* const BuildInfo::kGitHash = \"${hash}\";
const char* const BuildInfo::kBuildTimestamp = \"${built}\";
")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
