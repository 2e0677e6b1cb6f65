#pragma once
// One fuzz input for the play-test file's readers, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a raw save file, its key list, every session it names analysed,
// printed and summed up. A file that does not open is refused; nothing else may fail. The records
// read straight from the text and those read through the save library's document must be the same,
// refusals included: a difference aborts.

#include "devtools/playtest/PlaytestAnalyzer.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "devtools/playtest/PlaytestRecords.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/services/VeskSave.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zurifuzz {

// True when the bytes open as a save file.
inline bool FuzzPlaytestRecords(std::string_view bytes) {
    std::shared_ptr<const engine::save::SaveFile> file;
    try {
        file = std::make_shared<const engine::save::SaveFile>(
            engine::save::SaveFile::FromBytes(bytes, VeskSave::NewRawSettings(PlaytestRecorder::FILE_PATH)));
    } catch (const engine::save::SaveReadError&) {
    }
    std::optional<PlaytestRecords> records;
    try {
        records.emplace(PlaytestRecords::FromBytes(bytes));
    } catch (const engine::save::SaveReadError&) {
    }
    if (bool(file) != records.has_value())
        std::abort();
    if (!records)
        return false;
    const PlaytestRecords library = PlaytestRecords::FromFile(file);
    const std::vector<std::string> keys = records->KeyList();
    if (keys != library.KeyList())
        std::abort();
    for (const std::string& key : keys) {
        const std::optional<PlaytestSessionData> session = records->Session(key);
        if (session != library.Session(key))
            std::abort();
        if (session) {
            for (const PlaytestLevelAnalyzeData& level : PlaytestAnalyzer::AnalyzeSession(*session))
                (void)level.ToString();
            (void)PlaytestAnalyzer::PrintSessionTexts(*session);
        }
    }
    (void)PlaytestAnalyzer::AnalyzeAllText(keys, *records);
    return true;
}

} // namespace zurifuzz
