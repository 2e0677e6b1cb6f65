/*
 * Ignores both arguments and gives an empty string for any level.
 */
#include "Vesk.LD.Runtime/library/MdDataManager.h"

std::string MdDataManager::GetLevelDialogPrefix(const std::string& /*folderPath*/, int32_t /*levelUid*/) {
    return {};
}
