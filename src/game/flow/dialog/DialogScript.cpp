/*
 * Scans localised dialog text by hand and turns it into entries. BuildData first runs the text
 * through ValidateRawStr, which supplies speakers where there are none; ForEachSpeakerLine then
 * hands each match to BuildEntry, which cuts the tags out of the line, picks the entry type and
 * keeps the rest as the shown text. Malformed tags stay in the text, and values out of range fall
 * back to a default with a warning, so a bad translation does not stop the script.
 */
#include "game/flow/dialog/DialogScript.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cstddef>
#include <optional>

namespace DialogScript {

namespace {

// Only ASCII counts, whatever the locale, so a speaker name with accented or Chinese letters does
// not match. Plain comparisons also hold for negative char values, for which std::isalnum is
// undefined.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";

// Both views point into the scanned text, which must outlive them. `end` is the index of the line
// break, or the text's size on the last line.
struct SpeakerLine {
    std::string_view speaker;
    std::string_view text;
    size_t end = 0;
};

// "@(\w+)[：:]\s*(.*)" tried at `at`: the line text runs to the first LF or CR.
std::optional<SpeakerLine> MatchSpeakerAt(std::string_view raw, size_t at) {
    // `at` must be a valid index; the caller takes it from find.
    if (raw[at] != '@')
        return std::nullopt;
    size_t i = at + 1;
    while (i < raw.size() && IsWordChar(raw[i]))
        ++i;
    if (i == at + 1)
        return std::nullopt;
    SpeakerLine line;
    line.speaker = raw.substr(at + 1, i - at - 1);
    if (i < raw.size() && raw[i] == ':')
        ++i;
    else if (raw.substr(i, kFullWidthColon.size()) == kFullWidthColon)
        i += kFullWidthColon.size();
    else
        return std::nullopt;
    // Line breaks count as space here, so a speaker with nothing after the colon takes the next
    // non-blank line as its text.
    while (i < raw.size() && IsSpace(raw[i]))
        ++i;
    const size_t start = i;
    while (i < raw.size() && raw[i] != '\n' && raw[i] != '\r')
        ++i;
    line.text = raw.substr(start, i - start);
    line.end = i;
    return line;
}

template <typename Visit>
void ForEachSpeakerLine(std::string_view raw, Visit visit) {
    size_t at = raw.find('@');
    while (at != std::string_view::npos) {
        if (auto line = MatchSpeakerAt(raw, at)) {
            if (!visit(*line))
                return;
            // The search resumes after the line's text, so an '@' inside a line starts no second
            // speaker: "@A: ask @B: now" is one line spoken by A.
            at = raw.find('@', line->end);
        } else {
            at = raw.find('@', at + 1);
        }
    }
}

// Number allows a minus sign and a fraction, Digits only a whole number without a sign, and
// EventName letters, digits and spaces up to a closing quote.
enum class ValueKind { Number, Digits, EventName };

// The length of a value of `kind` at the start of `text` followed by the tag's closing, 0 when none.
size_t MatchValue(std::string_view text, ValueKind kind, size_t& valueLength) {
    // The result includes the closing and `valueLength` does not: "1.5>" gives 4 and 3. On failure
    // `valueLength` is left untouched.
    size_t i = 0;
    if (kind == ValueKind::EventName) {
        // IsWordChar accepts the underscore, so it is ruled out separately; an event name such as
        // "door_1" does not match and its tag stays in the text.
        while (i < text.size() && text[i] != '_' && (IsWordChar(text[i]) || text[i] == ' '))
            ++i;
        if (i == 0 || text.substr(i, 2) != "\">")
            return 0;
        valueLength = i;
        return i + 2;
    }
    if (kind == ValueKind::Number && i < text.size() && text[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == digits)
        return 0;
    // A point needs a digit behind it. With "2.>" the scan stops at the point, the closing test
    // fails and the tag is not taken.
    if (kind == ValueKind::Number && i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        i += 2;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    if (i >= text.size() || text[i] != '>')
        return 0;
    valueLength = i;
    return i + 1;
}

// Removes every occurrence of the tag opened by `open` from `text`; the last value is returned.
// Occurrences are found in the text as it stands, so a removal that joins a new tag leaves it.
std::optional<std::string> TakeTag(std::string& text, std::string_view open, ValueKind kind) {
    // "Hi <delay=1>there<delay=2>" becomes "Hi there" and answers "2". `copied` marks the end of
    // the last removed tag, and the text between tags is appended to `kept`.
    std::optional<std::string> last;
    std::string kept;
    size_t copied = 0;
    size_t at = text.find(open);
    while (at != std::string::npos) {
        size_t valueLength = 0;
        const size_t length = MatchValue(std::string_view(text).substr(at + open.size()), kind, valueLength);
        if (length == 0) {
            at = text.find(open, at + 1);
            continue;
        }
        last = text.substr(at + open.size(), valueLength);
        kept.append(text, copied, at - copied);
        copied = at + open.size() + length;
        at = text.find(open, copied);
    }
    // A removed tag is at least as long as its opening, so zero means nothing was removed and the
    // text needs no rebuilding.
    if (copied == 0)
        return last;
    kept.append(text, copied, std::string::npos);
    text = std::move(kept);
    return last;
}

template <typename T>
std::optional<T> ReadNumber(const std::string& value, std::string_view term) {
    // The whole value must be used up. Digits that do not fit, such as 99999999999 for an int32_t,
    // end in the warning.
    T number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size())
        return number;
    engine::Log::Warning("Dialog text \"{}\": the tag value {} is out of range and is ignored", term, value);
    return std::nullopt;
}

float NumberTag(std::string& text, std::string_view open, float absent, std::string_view term) {
    const auto value = TakeTag(text, open, ValueKind::Number);
    // `absent` stands for a missing tag and for an unusable value alike; in the second case the
    // tag has still been cut from the text.
    if (!value)
        return absent;
    return ReadNumber<float>(*value, term).value_or(absent);
}

int32_t DigitsTag(std::string& text, std::string_view open, std::string_view term) {
    const auto value = TakeTag(text, open, ValueKind::Digits);
    if (!value)
        return -1;
    return ReadNumber<int32_t>(*value, term).value_or(-1);
}

DialogSingleEntry BuildEntry(std::string_view speaker, std::string_view lineText, float languageSpeed,
                             const SpeakerTable& speakers, std::string_view term) {
    DialogSingleEntry entry;
    entry.character = std::string(speaker);
    std::string text(lineText);
    // All tags are cut before the type is chosen, because the blank test further down must see the
    // bare text: a line holding only "<delay=2>" ends up as a Delay entry.
    entry.delay = NumberTag(text, "<delay=", -1, term);
    float speed = NumberTag(text, "<speed=", 1, term);
    // A zero speed would make the typing last forever.
    if (speed <= 0)
        speed = 1;
    entry.time = NumberTag(text, "<time=", -1, term);
    const int32_t kemoji = DigitsTag(text, "<kemoji=", term);
    const int32_t swemoji = DigitsTag(text, "<swemoji=", term);
    const float cameraX = NumberTag(text, "<camera_x=", -1, term);
    const float cameraY = NumberTag(text, "<camera_y=", -1, term);
    const auto event = TakeTag(text, "<event=\"", ValueKind::EventName);
    // One axis is enough to make a camera line; "<camera_x=3>" alone gives the offset (3, 0).
    const bool hasCamera = cameraX != -1 || cameraY != -1;

    // The first match wins, so a line with both an emoji and an event tag becomes an emoji entry,
    // though it still carries the event's name. Text next to such a tag is kept in showText but
    // does not make it a Text entry.
    if (kemoji >= 0) {
        entry.entryType = DialogSingleEntryType::KittyEmoji;
        entry.emojiIndex = kemoji;
    } else if (swemoji >= 0) {
        entry.entryType = DialogSingleEntryType::ZizeriEmoji;
        entry.emojiIndex = swemoji;
    } else if (hasCamera) {
        entry.entryType = DialogSingleEntryType::CameraLook;
    } else if (event) {
        entry.entryType = DialogSingleEntryType::TriggerEvent;
    } else if (IsBlank(text)) {
        entry.entryType = DialogSingleEntryType::Delay;
    } else {
        entry.entryType = DialogSingleEntryType::Text;
    }
    if (hasCamera)
        entry.cameraLookOffset = {cameraX == -1 ? 0.0f : cameraX, cameraY == -1 ? 0.0f : cameraY};
    if (event)
        entry.triggerEvent = *event;
    entry.showText = std::move(text);
    // The factors multiply: a speed tag of 2 in a language typed at 1.3 gives 2.6, by which
    // CalculateDuration later divides.
    entry.speed = speed * languageSpeed;
    // A speaker missing from the table keeps the entry's default pace and colour.
    if (const auto found = speakers.find(speaker); found != speakers.end()) {
        entry.secPerChar = found->second.wordSpeed;
        entry.color = found->second.color;
    }
    return entry;
}

} // namespace

bool HasSpeakerLine(std::string_view raw) {
    bool found = false;
    ForEachSpeakerLine(raw, [&](const SpeakerLine&) {
        found = true;
        return false;
    });
    return found;
}

std::string ValidateRawStr(std::string_view raw) {
    // One speaker line anywhere is enough to leave the text alone; BuildData then drops whatever
    // stands outside speaker lines. Without any, "Hello\nBye" becomes
    // "@Broadcast:Hello\n@Broadcast:Bye".
    if (HasSpeakerLine(raw))
        return std::string(raw);
    std::string result;
    size_t start = 0;
    while (true) {
        const size_t end = raw.find('\n', start);
        const std::string_view piece = raw.substr(start, end == std::string_view::npos ? end : end - start);
        if (start > 0)
            result += '\n';
        // A blank piece with a prefix would take the next line as its text.
        if (!IsBlank(piece))
            result += "@Broadcast:";
        result += piece;
        // This must come before the step below: npos + 1 wraps to 0 and would start the text over
        // without end.
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return result;
}

std::vector<DialogSingleEntry> BuildData(std::string_view raw, float languageSpeed,
                                         const SpeakerTable& speakers, std::string_view term) {
    const std::string script = ValidateRawStr(raw);
    std::vector<DialogSingleEntry> entries;
    ForEachSpeakerLine(script, [&](const SpeakerLine& line) {
        entries.push_back(BuildEntry(line.speaker, line.text, languageSpeed, speakers, term));
        return true;
    });
    return entries;
}

std::vector<DialogSingleEntry> BuildDataByInstructionString(std::string_view raw, float languageSpeed) {
    // Tags in the text are shown literally, since nothing is parsed here. With a delay of 0,
    // DialogsGui sets no timer once the line is typed.
    DialogSingleEntry entry;
    entry.entryType = DialogSingleEntryType::Text;
    entry.character = "Broadcast";
    entry.showText = std::string(raw);
    entry.speed = languageSpeed;
    entry.delay = 0;
    entry.time = 1;
    entry.showSpeaker = false;
    entry.emojiIndex = 0;
    return {entry};
}

float GetLanguageSpeed(std::string_view languageKey, bool overrideLanguageSpeed) {
    // 100 characters at 0.05 seconds then take about 0.0005 seconds, which looks instant yet stays
    // above zero.
    if (overrideLanguageSpeed)
        return 9999;
    if (languageKey == "Japanese" || languageKey == "Korean")
        return 1.3f;
    // The match is exact, down to the space before the bracket; a key that matches none of these
    // gets the factor 3.
    if (languageKey == "Chinese (Simplified)" || languageKey == "Chinese(Traditional)")
        return 1.0f;
    return 3.0f;
}

float GetTime(std::string_view raw, std::string_view term) {
    // NumberTag cuts the tags it reads, so it works on a copy. The whole text is searched, not
    // only its speaker lines.
    std::string text(raw);
    return NumberTag(text, "<time=", -1, term);
}

std::string LevelSpecificKey(std::string_view key, bool playLevelMode, std::string_view containerLevelKey,
                             std::string_view editorLevelKey) {
    // Counts UTF-8 characters by skipping continuation bytes, so three Chinese characters count as
    // 3 although they fill 9 bytes. Key "7" in level "L2" becomes "L2_7".
    size_t characters = 0;
    for (unsigned char c : key)
        if ((c & 0xC0) != 0x80)
            ++characters;
    if (characters >= 4)
        return std::string(key);
    std::string result(playLevelMode ? containerLevelKey : editorLevelKey);
    result += '_';
    result += key;
    return result;
}

} // namespace DialogScript
