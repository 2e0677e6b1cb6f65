#pragma once
// The mini-games' best scores: one unencrypted save file, one integer per game under
// "HighScore_<key>", opened through the save layer. A file that cannot be taken (damaged, truncated,
// too large, encrypted at the raw path) is kept aside as "<file>.damaged", replacing an older copy,
// with one error; every best then reads 0 and the next new best starts a fresh file. When it cannot
// be kept aside, nothing is written to the path for the rest of the run (the bests live in memory),
// one error. A key of another type, negative or beyond an int reads 0 with one warning and stays
// until a higher score replaces it; other keys are kept on every write.

#include <memory>
#include <string>
#include <string_view>

namespace engine::save {
class SaveFile;
}

class MiniGameScoreFile {
public:
    MiniGameScoreFile() = delete;

    static constexpr const char* FILE_PATH = "Save V2/MiniGames Raw.es3";
    static constexpr const char* DAMAGED_PATH = "Save V2/MiniGames Raw.es3.damaged";
    static constexpr const char* HIGH_SCORE_KEY_FORMAT = "HighScore_{0}";

    // "HighScore_<key>".
    static std::string KeyOf(std::string_view miniGameKey);
    // The stored best, 0 for a missing key or file.
    static int Read(const std::string& miniGameKey);
    // Stores the value and writes the file at once (atomically); false when it stayed in memory.
    static bool Write(const std::string& miniGameKey, int value);
    // Whether this run keeps the bests in memory only.
    static bool MemoryOnly();

private:
    static std::shared_ptr<engine::save::SaveFile> Open();
};
