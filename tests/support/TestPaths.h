#pragma once
// Where the tests find the source tree and the built program. The paths are compiled into one small
// library instead of every test's command line, so that clones in other folders share the compiler
// cache's entries for every test.

namespace engine::testing {

const char* SourceDir();
const char* ProgramPath();

} // namespace engine::testing

#define ZURI_SOURCE_DIR (::engine::testing::SourceDir())
#define ZURI_BINARY (::engine::testing::ProgramPath())
