/*
 * Gathers play-test entries in memory and gives access to the sessions stored on disk. The static
 * hooks first ask ShouldRecord, then fetch the single recorder through Get and pass the current
 * level and room to RecordEntry, which adds to both the session's and the level's list.
 * RecordLevelStart has to come before the other hooks of a level, since it sets the level name and
 * restarts the room numbering. Stored sessions come from PlaytestRecords or from a save file the
 * caller has already read; read errors are logged and turned into empty results.
 */
#include "devtools/playtest/PlaytestRecorder.h"

#include "devtools/playtest/PlaytestRecords.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSave.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <memory>

std::shared_ptr<engine::save::SaveFile> PlaytestRecorder::ReadFile() {
    try {
        return std::make_shared<engine::save::SaveFile>(VeskSave::GetSettings(FILE_PATH, false));
    } catch (const std::exception& error) {
        engine::Log::Error("The play-test file {} cannot be read: {}", FILE_PATH, error.what());
        return nullptr;
    }
}

PlaytestRecorder* PlaytestRecorder::Get() {
    if (PlaytestRecorder* recorder = Instance())
        return recorder;
    return engine::GameObject::Create("~PlaytestRecorder")->AddComponent<PlaytestRecorder>();
}

void PlaytestRecorder::Awake() {
    // Returning before anything else matters: InSession is static, so a refused second recorder
    // would otherwise close the session of the kept one.
    if (!InitializeSingleton())
        return;
    InSession = false;
    currentLevelName.clear();
    // Rooms count from 1, so -1 stands for no room entered yet.
    currentBoundIndex = -1;
    sessionKeyList.clear();
    if (const std::optional<PlaytestRecords> records = PlaytestRecords::Read())
        sessionKeyList = records->KeyList();
}

std::vector<std::string> PlaytestRecorder::ReadKeyList(const engine::save::SaveFile& file) {
    // A file without the list is no error and logs nothing.
    if (!file.KeyExists(SESSION_KEY_LIST))
        return {};
    if (file.TagOf(SESSION_KEY_LIST) != engine::save::SaveCodec<std::vector<std::string>>::tag) {
        engine::Log::Error("The play-test file {} holds {} of another type; it reads as empty", FILE_PATH,
                           SESSION_KEY_LIST);
        return {};
    }
    try {
        return file.Load<std::vector<std::string>>(SESSION_KEY_LIST, {});
    } catch (const std::exception& error) {
        engine::Log::Error("The play-test file {} cannot be read: {}", FILE_PATH, error.what());
        return {};
    }
}

bool PlaytestRecorder::ShouldRecord() {
    // Both values are static, so a hook outside a session never creates the recorder.
    return InSession && GameLauncher::GameMode == GameMode::PlayLevel;
}

void PlaytestRecorder::RecordEntry(PlaytestEntryType type, const std::string& levelName, int32_t boundIndex) {
    // Asked again although the hooks did so: Get may just have made the recorder, and Awake clears
    // InSession.
    if (!InSession)
        return;
    // The session's data begins with its first entry, not with the opening of the session.
    if (!currentSessionData)
        currentSessionData = PlaytestSessionData{PlaytestTime::Now(), {}, 0};
    PlaytestEntryData entry{type, PlaytestTime::Now(), levelName, boundIndex};
    currentSessionData->entries.push_back(entry);
    // The entry is moved from here, so the trace below uses the parameters instead.
    currentLevelData.push_back(std::move(entry));
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write("playtest", fmt::format("entry {} {} {}", ToString(type),
                                                         engine::PlayTrace::Quote(levelName), boundIndex));
}

void PlaytestRecorder::RecordLevelStart() {
    if (!ShouldRecord())
        return;
    PlaytestRecorder* recorder = Get();
    recorder->currentLevelName = GameProgress::CurrentLevel().value_or("");
    recorder->cameraBoundsList.clear();
    recorder->currentLevelData.clear();
    // Filed under room 1, the number the first room entered will get, so RecordEnterBounds does
    // not add an entry for that room.
    recorder->RecordEntry(PlaytestEntryType::Start, recorder->currentLevelName, 1);
}

void PlaytestRecorder::RecordEnterBounds(CameraBounds* bounds) {
    if (!ShouldRecord() || !bounds)
        return;
    PlaytestRecorder* recorder = Get();
    auto& list = recorder->cameraBoundsList;
    // Rooms are numbered by first visit within the level, not by layout: entering A, B and A again
    // gives 1, 2, 1.
    auto it = std::find_if(list.begin(), list.end(),
                           [bounds](const engine::Ref<CameraBounds>& room) { return room.Get() == bounds; });
    if (it == list.end()) {
        list.emplace_back(bounds);
        // Taken anew, because growing the vector can invalidate the old iterator.
        it = list.end() - 1;
    }
    // Set before the early return below, so a later death or reset is filed under the right room
    // even when the entering itself is left out.
    recorder->currentBoundIndex = int32_t(it - list.begin()) + 1;
    // Coming back into the room one starts or respawns in is not an entry.
    if (recorder->currentSessionData && !recorder->currentSessionData->entries.empty()) {
        const PlaytestEntryData& last = recorder->currentSessionData->entries.back();
        // After a death in room 2, entering room 2 adds nothing while entering room 3 does. An
        // EnterBound as last entry is not in this list, so entering the same room twice in a row
        // is noted twice.
        if ((last.type == PlaytestEntryType::Start || last.type == PlaytestEntryType::Reset ||
             last.type == PlaytestEntryType::Death) &&
            last.boundIndex == recorder->currentBoundIndex)
            return;
    }
    recorder->RecordEntry(PlaytestEntryType::EnterBound, recorder->currentLevelName,
                          recorder->currentBoundIndex);
}

void PlaytestRecorder::RecordDeath() {
    if (ShouldRecord())
        Get()->RecordEntry(PlaytestEntryType::Death, Get()->currentLevelName, Get()->currentBoundIndex);
}

void PlaytestRecorder::RecordReset() {
    if (ShouldRecord())
        Get()->RecordEntry(PlaytestEntryType::Reset, Get()->currentLevelName, Get()->currentBoundIndex);
}

void PlaytestRecorder::RecordFinish() {
    if (ShouldRecord())
        Get()->RecordEntry(PlaytestEntryType::Finish, Get()->currentLevelName, Get()->currentBoundIndex);
}

std::optional<PlaytestSessionData> PlaytestRecorder::GetSessionData(const std::string& sessionKey,
                                                                    const engine::save::SaveFile* file) {
    // PlaytestRecords::Session may call back into this method, but then with a file, so the call
    // goes no deeper.
    if (!file) {
        const std::optional<PlaytestRecords> records = PlaytestRecords::Read();
        return records ? records->Session(sessionKey) : std::nullopt;
    }
    if (!file->KeyExists(sessionKey))
        return std::nullopt;
    try {
        PlaytestSessionData session = file->Load<PlaytestSessionData>(sessionKey, {});
        NoteDroppedEntries(sessionKey, session);
        return session;
    } catch (const std::exception& error) {
        engine::Log::Error("The play-test session {} cannot be read: {}", sessionKey, error.what());
        return std::nullopt;
    }
}

void PlaytestRecorder::NoteDroppedEntries(const std::string& sessionKey, const PlaytestSessionData& session) {
    if (session.droppedEntries > 0)
        engine::Log::Warning("The play-test session {} has {} entries whose time cannot be read; they are "
                             "left out",
                             sessionKey, session.droppedEntries);
}

std::optional<PlaytestSessionData> PlaytestRecorder::GetLastSessionData() const {
    // Set only once an entry exists, so an open session without entries falls through to the
    // stored ones.
    if (currentSessionData)
        return currentSessionData;
    if (sessionKeyList.empty())
        return std::nullopt;
    // Only the last key is tried; if its session cannot be had, older ones are not looked up.
    return GetSessionData(sessionKeyList.back());
}

void PlaytestRecorder::Print() const {
    if (const std::optional<PlaytestSessionData> session = GetLastSessionData())
        session->Print();
}
