#pragma once
// The dialog-check harness shared by the fuzz target and its corpus replay. The first byte picks the
// file the rest stands for: even, the terms file (its English texts and their speakers); odd, the
// level file of a scratch level folder, checked against the shipped terms. The folder stands for the
// shipped level W01/L01: its dialog keys are read in that level's key.

#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "game/flow/dialog/DialogContentCheck.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

struct DialogCheckFiles {
    std::filesystem::path terms;
    std::filesystem::path level;
};

// Runs the check below `root` (a scratch folder); an empty input checks nothing.
inline DialogCheckFiles CheckDialogContent(std::string_view bytes, const std::filesystem::path& root,
                                           engine::ContentReport& report) {
    DialogCheckFiles files;
    if (bytes.empty())
        return files;
    const std::filesystem::path levels = root / "levels";
    files.level = levels / "W01/L01/main.zlv";
    const bool termsFile = bytes[0] % 2 == 0;
    files.terms = termsFile ? root / "terms.json" : engine::Resources::ContentPath("terms/terms.json");
    std::error_code ec;
    std::filesystem::create_directories(files.level.parent_path(), ec);
    // Only the level key: the shipped file's components are not registered here.
    std::ofstream(files.level.parent_path() / "scene.json", std::ios::binary | std::ios::trunc)
        << R"({"levelKey": "W01_L01"})";
    std::filesystem::remove(files.level, ec);
    std::ofstream(termsFile ? files.terms : files.level, std::ios::binary | std::ios::trunc)
        << bytes.substr(1);
    DialogContentCheck::Check(levels, files.terms, report);
    return files;
}

} // namespace fuzz
