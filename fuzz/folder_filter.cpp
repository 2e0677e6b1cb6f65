// libFuzzer target: a folder filter text through the batch tools' parser and a check-only collect,
// which reads the (empty) library and copies nothing.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const LdLevelFolderCreator::Filter& filter :
         LdLevelFolderCreator::ParseFolderFilterText(text, "fuzz input")) {
        LdLevelFolderCreator::GetUnitFilterList(filter.unitTypesInclude);
        LdLevelFolderCreator::GetUnitFilterList(filter.unitTypesExclude);
    }
    LdLevelFolderCreator::StaticCollectRaw(text, "Fuzz Target", true, "fuzz input");
    return 0;
}
