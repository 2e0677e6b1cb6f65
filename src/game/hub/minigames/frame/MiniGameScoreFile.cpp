/*
 * Keeps each mini-game's best score in one save file and falls back to memory when that file
 * cannot be used. `Read` and `Write` both go through `Open`, which returns the save layer's file
 * object, sets a damaged file aside and starts afresh, or switches to `gMemory`. Once `gMemory`
 * exists it is used until the static reset, so nothing reaches the disk in between.
 */
#include "game/hub/minigames/frame/MiniGameScoreFile.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/services/VeskSave.h"

#include <fmt/format.h>

#include <filesystem>

namespace {

// The save layer keeps the file object of the path; this one stands in for it, in memory only, once
// the file at the path could not be kept aside.
std::shared_ptr<engine::save::SaveFile> gMemory;

// Dropping the memory file at a static reset makes the next `Open` try the path again.
const bool kReset = engine::StaticReset::Register([] { gMemory.reset(); });

std::shared_ptr<engine::save::SaveFile> InMemory() {
    gMemory = std::make_shared<engine::save::SaveFile>(
        engine::save::SaveFile::New(VeskSave::GetSettings(MiniGameScoreFile::FILE_PATH, false)));
    return gMemory;
}

} // namespace

// The key "jump" gives "HighScore_jump". Changing the format would orphan the scores already
// stored.
std::string MiniGameScoreFile::KeyOf(std::string_view miniGameKey) {
    return fmt::format(fmt::runtime(HIGH_SCORE_KEY_FORMAT), miniGameKey);
}

bool MiniGameScoreFile::MemoryOnly() {
    // Opened first because only `Open` decides on the fallback; before it has run, `gMemory` is
    // empty even for a file that cannot be read.
    Open();
    return gMemory != nullptr;
}

std::shared_ptr<engine::save::SaveFile> MiniGameScoreFile::Open() {
    if (gMemory)
        return gMemory;
    try {
        // None only after quit, when nothing more is written.
        return VeskSave::GetCache(FILE_PATH, false);
    } catch (const engine::save::SaveReadError& error) {
        if (error.reason() == engine::save::SaveReadReason::Unreadable) {
            // Something that is no readable file stands at the path: it is neither copied nor replaced.
            engine::Log::Error("The mini-game scores \"{}\" cannot be read ({}); the best scores are kept in "
                               "memory for this run",
                               FILE_PATH, error.why());
            return InMemory();
        }
        // Moved, not copied: a file over the reader's limit cannot be read to be copied either.
        const std::filesystem::path data = engine::Application::dataPath();
        // The reason logged when the rename returns false without throwing; an exception replaces
        // it with its own text.
        std::string refused = "it is gone";
        bool moved = false;
        try {
            moved = engine::save::RenameFileDurably(data / FILE_PATH, data / DAMAGED_PATH);
        } catch (const std::exception& rename) {
            refused = rename.what();
        }
        if (!moved) {
            engine::Log::Error(
                "The mini-game scores \"{}\" cannot be read ({}) nor kept aside ({}); the best "
                "scores are kept in memory for this run",
                FILE_PATH, error.why(), refused);
            return InMemory();
        }
        engine::Log::Error("The mini-game scores \"{}\" cannot be read ({}); kept as \"{}\", the best scores "
                           "start from 0",
                           FILE_PATH, error.why(), DAMAGED_PATH);
        try {
            // The damaged file has left the path, so this second try starts an empty one.
            return VeskSave::GetCache(FILE_PATH, false);
        } catch (const std::exception& again) {
            engine::Log::Error(
                "The mini-game scores \"{}\" cannot be started again ({}); the best scores are "
                "kept in memory for this run",
                FILE_PATH, again.what());
            return InMemory();
        }
    }
}

int MiniGameScoreFile::Read(const std::string& miniGameKey) {
    const std::shared_ptr<engine::save::SaveFile> file = Open();
    const std::string key = KeyOf(miniGameKey);
    // The file is null after quit, which reads as 0 like a missing key.
    if (!file || !file->KeyExists(key))
        return 0;
    const std::string_view tag = file->TagOf(key);
    // The type is checked before loading, so a text or a float under the key gets a warning that
    // names what it holds, apart from the out-of-range case below.
    if (tag != engine::save::SaveCodec<int>::tag) {
        engine::Log::Warning("The mini-game scores \"{}\": \"{}\" holds {}, not a score; it reads 0",
                             FILE_PATH, key, tag);
        return 0;
    }
    int value = 0;
    try {
        value = file->Load<int>(key, 0);
    } catch (const engine::save::SaveReadError&) {
        engine::Log::Warning("The mini-game scores \"{}\": \"{}\" is beyond a score; it reads 0", FILE_PATH,
                             key);
        return 0;
    }
    if (value < 0) {
        engine::Log::Warning("The mini-game scores \"{}\": \"{}\" is negative ({}); it reads 0", FILE_PATH,
                             key, value);
        return 0;
    }
    return value;
}

bool MiniGameScoreFile::Write(const std::string& miniGameKey, int value) {
    const std::shared_ptr<engine::save::SaveFile> file = Open();
    if (!file)
        return false;
    // Saved into the file object before the memory check, so a later `Read` in this run sees the
    // new best even when the result is false.
    file->Save(KeyOf(miniGameKey), value);
    // The memory file carries the real path in its settings, so it must not reach `SaveCache`,
    // which would write over the file that could not be kept aside.
    if (file == gMemory)
        return false;
    return VeskSave::SaveCache(*file);
}
