#pragma once
// One play-test session: its start and its entries in recording order, stored in the play-test file
// under "Session_yyMMdd_HHmmss".

#include "devtools/playtest/PlaytestEntryData.h"

#include "engine/save/SaveValue.h"

#include <string>
#include <vector>

struct PlaytestSessionData {
    static constexpr const char* SESSION_KEY_FORMAT = "Session_{}";

    PlaytestTime dateTime;
    std::vector<PlaytestEntryData> entries;
    // Entries of the stored record left out because their time could not be read (not stored).
    int droppedEntries = 0;

    std::string GetKey() const;
    // The key, then one line per entry.
    std::string PrintText() const;
    void Print() const;
    // Whole minutes from the start to now.
    int64_t GetPassMinutes() const;

    bool operator==(const PlaytestSessionData&) const = default;
};

template <>
struct engine::save::SaveRecord<PlaytestSessionData> {
    static constexpr std::string_view tag = "PlaytestSessionData";
    static Json ToJson(const PlaytestSessionData& session);
    // Lenient: an entry whose time cannot be read is dropped and counted; anything else that is not
    // a session record throws.
    static PlaytestSessionData FromJson(const Json& json);
};
