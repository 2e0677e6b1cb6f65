#pragma once
// One fuzz input for the play-test file's readers, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a raw save file, its key list, every session it names analysed,
// printed and summed up. A file that does not open is refused; nothing else may fail.

#include "devtools/playtest/PlaytestAnalyzer.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/services/VeskSave.h"

#include <string>
#include <string_view>

namespace zurifuzz {

// True when the bytes open as a save file.
inline bool FuzzPlaytestRecords(std::string_view bytes) {
    try {
        const auto file =
            engine::save::SaveFile::FromBytes(bytes, VeskSave::NewRawSettings(PlaytestRecorder::FILE_PATH));
        const std::vector<std::string> keys = PlaytestRecorder::ReadKeyList(file);
        for (const std::string& key : keys)
            if (const auto session = PlaytestRecorder::GetSessionData(key, &file)) {
                for (const PlaytestLevelAnalyzeData& level : PlaytestAnalyzer::AnalyzeSession(*session))
                    (void)level.ToString();
                (void)PlaytestAnalyzer::PrintSessionTexts(*session);
            }
        (void)PlaytestAnalyzer::AnalyzeAllText(keys, file);
        return true;
    } catch (const engine::save::SaveReadError&) {
        return false;
    }
}

} // namespace zurifuzz
