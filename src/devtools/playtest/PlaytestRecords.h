#pragma once
// The play-test file as the analyser reads it: the stored key list and sessions, read once. A file in
// the layout the save library writes is read straight from its text, building only the records'
// fields, since a file of a thousand sessions is tens of megabytes of which a whole document would be
// built only to be dropped. Anything else (damage, another layout, values of other types, an encrypted
// file) is read through the save library's file reader, so both ways give the same key list, the same
// sessions and the same refusals and messages.

#include "devtools/playtest/PlaytestSessionData.h"
#include "engine/save/SaveFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PlaytestRecords {
public:
    // The file as it is on disk; none, with one error, when it cannot be read.
    static std::optional<PlaytestRecords> Read();
    // Bytes as the raw file; throws SaveReadError where SaveFile::FromBytes does.
    static PlaytestRecords FromBytes(std::string_view bytes);
    // Over a file the save library has read.
    static PlaytestRecords FromFile(std::shared_ptr<const engine::save::SaveFile> file);

    // The stored session keys, oldest first; empty, with one error, when the list is of another type
    // or damaged.
    std::vector<std::string> KeyList() const;
    // The session stored under the key; none when the file does not hold it or it cannot be read.
    std::optional<PlaytestSessionData> Session(const std::string& sessionKey) const;
    // Whether the records were read from the text rather than through the save library.
    bool readFromText() const { return !file_; }

private:
    PlaytestRecords() = default;
    // False when the text is not in the save library's own layout of sessions and a key list.
    bool Scan(std::string_view text);

    std::shared_ptr<const engine::save::SaveFile> file_;
    bool hasKeyList_ = false;
    std::vector<std::string> keyList_;
    std::unordered_map<std::string, PlaytestSessionData> sessions_;
};
