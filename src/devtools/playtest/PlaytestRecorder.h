#pragma once
// The play-test recorder: inside an open session it notes each level start, every room the players
// enter, each death, reset and finish, in the game mode PlayLevel only. Nothing in the game opens a
// session, so in play every hook does nothing and the file "Save V2/Playtest Raw.es3" is only read:
// the analyser and the console's play-test commands read the sessions it already holds.

#include "devtools/playtest/PlaytestSessionData.h"

#include "engine/core/Object.h"
#include "engine/platformer/PersistentSingleton.h"
#include "engine/save/SaveFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CameraBounds;

class PlaytestRecorder : public engine::platformer::PersistentSingleton<PlaytestRecorder> {
public:
    static constexpr const char* FILE_PATH = "Save V2/Playtest Raw.es3";
    static constexpr const char* SESSION_KEY_LIST = "Session_KeyList";

    // A session is open; nothing in the game sets it (tests open one in-process).
    static inline bool InSession = false;

    std::vector<std::string> sessionKeyList;
    std::optional<PlaytestSessionData> currentSessionData;
    std::vector<PlaytestEntryData> currentLevelData;
    std::string currentLevelName;
    int32_t currentBoundIndex = -1;
    std::vector<engine::Ref<CameraBounds>> cameraBoundsList;

    // The kept instance, made on an object of its own when there is none.
    static PlaytestRecorder* Get();

    // The hooks; each does nothing outside an open session in PlayLevel.
    static void RecordLevelStart();
    static void RecordEnterBounds(CameraBounds* bounds);
    static void RecordDeath();
    static void RecordReset();
    static void RecordFinish();
    // Sends nothing.
    static void SendLevelAnalytics() {}
    // Open and close nothing: no session writer exists.
    static void StartRecordSessionStatic() {}
    static void EndRecordSessionStatic() {}

    // The session stored under the key; none when the file does not hold it or cannot be read. The
    // file is read each time unless one read already is given.
    static std::optional<PlaytestSessionData> GetSessionData(const std::string& sessionKey,
                                                             const engine::save::SaveFile* file = nullptr);
    // The one warning for a session read with entries left out.
    static void NoteDroppedEntries(const std::string& sessionKey, const PlaytestSessionData& session);
    // The play-test file as it is on disk, read without writing it back; null, with one error, when
    // it cannot be read.
    static std::shared_ptr<engine::save::SaveFile> ReadFile();
    // The stored session keys, oldest first; empty, with one error, when the list is of another type
    // or damaged.
    static std::vector<std::string> ReadKeyList(const engine::save::SaveFile& file);
    // The open session, else the stored session of the last key.
    std::optional<PlaytestSessionData> GetLastSessionData() const;
    void Print() const;

    void Awake() override;

private:
    static bool ShouldRecord();
    void RecordEntry(PlaytestEntryType type, const std::string& levelName, int32_t boundIndex);
};
