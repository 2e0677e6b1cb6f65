/*
 * Hands out the two paths the build supplies as macros.
 */
#include "support/TestPaths.h"

namespace engine::testing {

const char* SourceDir() {
    return ZURI_TEST_SOURCE_DIR;
}
const char* ProgramPath() {
    return ZURI_TEST_PROGRAM;
}

} // namespace engine::testing
