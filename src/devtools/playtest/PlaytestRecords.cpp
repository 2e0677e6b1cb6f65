/*
 * Loads the play-test file by one strict pass over its text and turns to the save library whenever
 * that pass meets something it does not expect. A PlaytestRecords is therefore in one of two
 * states: file_ is set and questions go to the PlaytestRecorder readers, or file_ is null and the
 * answers come from keyList_ and sessions_ as Scan filled them. Read and FromBytes make that
 * choice. A failed Scan may leave half-filled members, so its object must be thrown away, as both
 * callers do.
 */
#include "devtools/playtest/PlaytestRecords.h"

#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SavePath.h"
#include "engine/text/Utf8.h"
#include "game/services/VeskSave.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {

// Reads the layout the save library writes, and only that: each step answers false where the text
// holds anything else, valid JSON or not, and the caller then leaves the file to the save library's
// reader. So nothing is accepted here that that reader refuses or reads otherwise.
class Scanner {
public:
    // The text is not copied: it must outlive the scanner and each view that View or Name hands
    // out.
    explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Take(char c) {
        Space();
        // On a mismatch only blanks have been passed, so the caller can try another character at
        // the same place, as the loops do with a comma and then a closing bracket.
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool AtEnd() {
        Space();
        return p_ == end_;
    }

    // A string whose escapes are the one-letter ones.
    bool String(std::string& out) {
        out.clear();
        if (!Take('"'))
            return false;
        for (;;) {
            const char* run = p_;
            const bool ascii = PlainRun();
            const std::string_view plain(run, static_cast<size_t>(p_ - run));
            // Runs end at ASCII bytes, so no valid multi-byte character is split between two of
            // them and each can be checked alone. Pure ASCII runs skip the check.
            if (!ascii && !engine::Utf8::IsValid(plain))
                return false;
            out.append(plain);
            // The run also stops at a control character, which is refused here along with a text
            // that ends inside the string.
            if (p_ == end_ || (*p_ != '"' && *p_ != '\\'))
                return false;
            if (*p_++ == '"')
                return true;
            if (p_ == end_)
                return false;
            switch (*p_++) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                return false;
            }
        }
    }

    // An integer of 32 bits, written without fraction, exponent or leading zero.
    bool Int32(int32_t& value) {
        Space();
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9')
            return false;
        int64_t magnitude = 0;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (int digits = 0; p_ != end_ && *p_ >= '0' && *p_ <= '9'; ++p_) {
                // Ten digits are enough for 2147483647 and cannot overflow the 64-bit magnitude.
                // 2147483648 passes this test and fails the range check below, while -2147483648
                // passes both.
                if (++digits > 10)
                    return false;
                magnitude = magnitude * 10 + (*p_ - '0');
            }
        }
        // After a leading zero another digit is refused here, so 07 fails and 0 or -0 reads as
        // zero.
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E' || (*p_ >= '0' && *p_ <= '9')))
            return false;
        const int64_t number = negative ? -magnitude : magnitude;
        if (number < INT32_MIN || number > INT32_MAX)
            return false;
        value = int32_t(number);
        return true;
    }

    // A string without escapes, seen in place in the text.
    bool View(std::string_view& out) {
        if (!Take('"'))
            return false;
        const char* run = p_;
        const bool ascii = PlainRun();
        // A backslash stops the run as well, so a string with an escape is refused: a view could
        // not hold its decoded form.
        if (p_ == end_ || *p_ != '"')
            return false;
        out = std::string_view(run, static_cast<size_t>(p_ - run));
        ++p_;
        return ascii || engine::Utf8::IsValid(out);
    }

    // `"name":`, the member's name seen in `key`.
    bool Name(std::string_view& key) { return View(key) && Take(':'); }

private:
    // The bytes a string holds as they are: not a quote, a backslash or a control character.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        // Control characters below 0x20 keep the false they were initialised with; bytes from 0x80
        // up count as plain and are left to the UTF-8 check.
        for (int c = 0x20; c < 256; ++c)
            plain[size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // Steps over such bytes; false when one of them is not ASCII.
    bool PlainRun() {
        unsigned high = 0;
        // The cast keeps the index within 0 to 255 where char is signed. Or-ing the bytes together
        // sets the top bit if one of them has it, which spares a test per byte.
        for (; p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]; ++p_)
            high |= static_cast<unsigned char>(*p_);
        return high < 0x80;
    }

    void Space() {
        for (;;) {
            // The save library indents its files deeply: eight blanks at a time.
            static constexpr uint64_t kBlanks = 0x2020202020202020ull;
            uint64_t word;
            // memcpy because p_ may be unaligned; byte order does not matter as all eight bytes
            // are equal. A newline and 12 blanks take one single step, one step of eight and four
            // single ones.
            while (end_ - p_ >= 8 && (std::memcpy(&word, p_, 8), word == kBlanks))
                p_ += 8;
            if (p_ == end_ || (*p_ != ' ' && *p_ != '\n' && *p_ != '\r' && *p_ != '\t'))
                return;
            ++p_;
        }
    }

    const char* p_;
    const char* end_;
};

// One entry's members, each exactly once; an entry whose time does not read is dropped, as the
// record's own reader drops it.
bool ScanEntry(Scanner& in, PlaytestSessionData& session) {
    if (!in.Take('{'))
        return false;
    PlaytestEntryData entry;
    int32_t type = 0;
    std::string_view key, time;
    // One bit per member: a bit already set means a repeat, and all four add up to 15. An entry
    // without boundIndex ends at 7 and is refused. The order of the members is free.
    unsigned seen = 0;
    do {
        if (!in.Name(key))
            return false;
        unsigned bit;
        bool read;
        if (key == "type") {
            bit = 1, read = in.Int32(type);
        } else if (key == "dateTime") {
            bit = 2, read = in.View(time);
        } else if (key == "levelName") {
            bit = 4, read = in.String(entry.levelName);
        } else if (key == "boundIndex") {
            bit = 8, read = in.Int32(entry.boundIndex);
        } else {
            return false;
        }
        if (!read || (seen & bit))
            return false;
        seen |= bit;
    } while (in.Take(','));
    if (!in.Take('}') || seen != 15)
        return false;
    // Parsed only after the closing brace, so that a dropped entry leaves the scanner where the
    // next one begins.
    const std::optional<PlaytestTime> when = PlaytestTime::Parse(time);
    if (!when) {
        ++session.droppedEntries;
        // True, because a bad time costs this entry alone and not the scan; the count feeds the
        // warning of NoteDroppedEntries.
        return true;
    }
    // The enum has a fixed underlying type, so a number outside the named kinds is kept as it is.
    entry.type = PlaytestEntryType(type);
    entry.dateTime = *when;
    session.entries.push_back(std::move(entry));
    return true;
}

bool ScanSession(Scanner& in, PlaytestSessionData& session) {
    if (!in.Take('{'))
        return false;
    std::string_view key, time;
    bool timed = false, listed = false;
    do {
        if (!in.Name(key))
            return false;
        // A second dateTime or entries, like an unknown name, falls through to the last branch and
        // fails the scan.
        if (key == "dateTime" && !timed) {
            std::optional<PlaytestTime> start;
            // Unlike an entry's time, an unreadable session time fails the whole scan.
            if (!in.View(time) || !(start = PlaytestTime::Parse(time)))
                return false;
            session.dateTime = *start;
            timed = true;
        } else if (key == "entries" && !listed) {
            if (!in.Take('['))
                return false;
            // The empty array is tried first, since the loop below demands at least one entry;
            // this also refuses a comma before the closing bracket.
            if (!in.Take(']')) {
                do {
                    if (!ScanEntry(in, session))
                        return false;
                } while (in.Take(','));
                if (!in.Take(']'))
                    return false;
            }
            listed = true;
        } else {
            return false;
        }
    } while (in.Take(','));
    return in.Take('}') && timed && listed;
}

bool ScanKeyList(Scanner& in, std::vector<std::string>& keys) {
    keys.clear();
    if (!in.Take('['))
        return false;
    if (in.Take(']'))
        return true;
    do {
        // Filled in place; a string that fails stays in the list half read, which is harmless only
        // because the caller drops the records.
        if (!in.String(keys.emplace_back()))
            return false;
    } while (in.Take(','));
    return in.Take(']');
}

} // namespace

bool PlaytestRecords::Scan(std::string_view text) {
    static constexpr std::string_view kSessionTag = engine::save::SaveRecord<PlaytestSessionData>::tag;
    static constexpr std::string_view kListTag = engine::save::SaveCodec<std::vector<std::string>>::tag;
    Scanner in(text);
    if (!in.Take('{'))
        return false;
    std::string key;
    std::string_view name, tag;
    if (!in.Take('}')) {
        do {
            // Each value is wrapped as {"type":tag,"value":…}, with type first: the tag must be
            // known before the value is scanned.
            if (!in.String(key) || !in.Take(':') || !in.Take('{') || !in.Name(name) || name != "type" ||
                !in.View(tag) || !in.Take(',') || !in.Name(name) || name != "value")
                return false;
            if (key == PlaytestRecorder::SESSION_KEY_LIST) {
                if (tag != kListTag || !ScanKeyList(in, keyList_))
                    return false;
                // Tells a stored but empty list from a file that has none; Session relies on the
                // difference.
                hasKeyList_ = true;
            } else {
                PlaytestSessionData session;
                // A single value of another type makes the whole file go to the save library, even
                // if the other sessions are in order.
                if (tag != kSessionTag || !ScanSession(in, session))
                    return false;
                // A repeated key replaces the earlier value, as the file reader has it.
                sessions_.insert_or_assign(key, std::move(session));
            }
            if (!in.Take('}'))
                return false;
        } while (in.Take(','));
        if (!in.Take('}'))
            return false;
    }
    // Text after the closing brace fails the scan too.
    return in.AtEnd();
}

PlaytestRecords PlaytestRecords::FromFile(std::shared_ptr<const engine::save::SaveFile> file) {
    PlaytestRecords records;
    records.file_ = std::move(file);
    return records;
}

PlaytestRecords PlaytestRecords::FromBytes(std::string_view bytes) {
    // Larger input is not scanned; the save library's reader decides what becomes of it.
    if (bytes.size() <= engine::save::SaveFile::kMaxFileSize) {
        PlaytestRecords records;
        if (records.Scan(bytes))
            return records;
    }
    return FromFile(std::make_shared<engine::save::SaveFile>(
        engine::save::SaveFile::FromBytes(bytes, VeskSave::NewRawSettings(PlaytestRecorder::FILE_PATH))));
}

std::optional<PlaytestRecords> PlaytestRecords::Read() {
    const engine::save::SaveSettings settings = VeskSave::GetSettings(PlaytestRecorder::FILE_PATH, false);
    // The scanner knows plain text only, so an encrypted file goes straight to the save library.
    if (!settings.encrypted()) {
        try {
            const std::filesystem::path path = engine::save::ResolvePath(settings.path);
            engine::save::RemoveStaleTemporaries(path);
            const std::optional<std::string> bytes =
                engine::save::ReadFileLimited(path, engine::save::SaveFile::kMaxFileSize, settings.path);
            PlaytestRecords records;
            // No bytes at all count as success and give empty records, not none. After a failed
            // scan this object goes out of scope, and the file is read afresh below.
            if (!bytes || records.Scan(*bytes))
                return records;
        } catch (const std::exception&) {
            // The save library's reader below says what is wrong.
        }
    }
    std::shared_ptr<engine::save::SaveFile> file = PlaytestRecorder::ReadFile();
    // ReadFile has already logged the error.
    if (!file)
        return std::nullopt;
    return FromFile(std::move(file));
}

std::vector<std::string> PlaytestRecords::KeyList() const {
    if (file_)
        return PlaytestRecorder::ReadKeyList(*file_);
    return keyList_;
}

std::optional<PlaytestSessionData> PlaytestRecords::Session(const std::string& sessionKey) const {
    if (file_)
        return PlaytestRecorder::GetSessionData(sessionKey, file_.get());
    // Scan keeps the list out of sessions_, so without this branch the lookup below would find
    // nothing and say nothing.
    if (hasKeyList_ && sessionKey == PlaytestRecorder::SESSION_KEY_LIST) {
        // The list asked for as a session: the save library's own answer to a value of another type.
        engine::save::SaveFile list =
            engine::save::SaveFile::New(VeskSave::GetSettings(PlaytestRecorder::FILE_PATH, false));
        list.Save(sessionKey, keyList_);
        return PlaytestRecorder::GetSessionData(sessionKey, &list);
    }
    const auto it = sessions_.find(sessionKey);
    if (it == sessions_.end())
        return std::nullopt;
    // Noted when the session is asked for, not while scanning, so sessions nobody asks for cause
    // no warnings.
    PlaytestRecorder::NoteDroppedEntries(sessionKey, it->second);
    return it->second;
}
