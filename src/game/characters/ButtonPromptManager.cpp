/*
 * Turns action tags in text into sprite markup. GetFormatString finds the tags, looks up the input
 * actions behind each key, and asks for glyphs by controller kind. Each action leads to an element
 * map, that to its controller map, and the element's name plus the hardware to a glyph. An empty
 * string means "no glyph" all along this path, and the fallback and duo choices depend on that.
 */
#include "game/characters/ButtonPromptManager.h"

#include "engine/input/ControllerMap.h"
#include "engine/input/InputMapping.h"
#include "engine/input/InputPlayer.h"
#include "engine/text/Localization.h"
#include "game/characters/ButtonPromptData.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include <fmt/format.h>

using engine::input::ControllerKind;
using engine::input::ElementMap;

namespace {

constexpr std::string_view kTagOpen = "<action=\"";
constexpr std::string_view kTagClose = "\">";

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop. An empty search text would match everywhere, hence the early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Records positions in the given text without changing it. In `Press <action="Jump">` the opening
// is found at 6, the key starts at 15 and the closing part at 19, so the match is {15, 4}.
void ButtonPromptManager::FindActionTags(std::string_view text, std::vector<TagMatch>& out) {
    out.clear();
    // A key may start at `from` or later; its opening part may begin up to its own length before.
    size_t from = 0;
    while (true) {
        // Stepping back cannot find the same opening again: `from` is at least one past the last
        // key's start, so the search begins at least one past that opening.
        const size_t open = text.find(kTagOpen, from >= kTagOpen.size() ? from - kTagOpen.size() : 0);
        if (open == std::string_view::npos)
            return;
        const size_t start = open + kTagOpen.size();
        const size_t close = text.find(kTagClose, start);
        if (close == std::string_view::npos)
            return;
        const size_t lineEnd = text.find('\n', start);
        // Without a further line break lineEnd is npos, the largest size_t, so this test fails and
        // the key is accepted.
        if (lineEnd < close) {
            // A key never crosses a line break: try the next opening.
            from = start + 1;
            continue;
        }
        out.push_back({start, close - start});
        // The closing part is not taken by the key, so the search goes on from it; after an empty
        // key it moves on by one, so the same place does not match again.
        from = close == start ? close + 1 : close;
    }
}

// Matches index the unchanged `text` while the edits go to `result`, so positions stay valid as
// lengths change. Every copy of a tag is replaced at its first match; a later match with the same
// key then normally finds nothing left.
std::string ButtonPromptManager::GetFormatString(const std::string& text, bool forceUseActiveController) {
    std::vector<TagMatch> matches;
    FindActionTags(text, matches);
    if (matches.empty())
        return text;
    const ButtonPromptType kind = ZuriInputManager::ActiveControllerType;
    const KeyBindingLayoutType layout = KeyBindingDataStore::KeyBindingLayoutType;
    std::string result = text;
    for (const TagMatch& match : matches) {
        const std::string key = text.substr(match.start, match.length);
        const std::string tag = fmt::format("<action=\"{}\">", key);
        // Touch takes its sprite names straight from the prompt data, without bindings or
        // fallbacks. A prompt of "A B" becomes two sprite tags in a row.
        if (kind == ButtonPromptType::Touch) {
            const std::string prompt = ButtonPromptData::GetPromptByAction(key, kind);
            std::string glyphs;
            size_t begin = 0;
            while (true) {
                const size_t space = prompt.find(' ', begin);
                // On the last name `space` is npos, and substr cuts the oversized length to the
                // end of the string.
                glyphs += fmt::format("<sprite name={}>", prompt.substr(begin, space - begin));
                if (space == std::string::npos)
                    break;
                begin = space + 1;
            }
            ReplaceAll(result, tag, glyphs);
            continue;
        }
        const std::vector<std::string>* actions = ButtonPromptData::GetInputActions(key);
        // A key without input actions keeps its tag in the text unchanged.
        if (!actions)
            continue;
        if (layout == KeyBindingLayoutType::DuoKeyboardAndController && !forceUseActiveController) {
            const std::string keyboard =
                GetActionSpriteForKeyWithFallBackAndMerge(*actions, key, ButtonPromptType::Keyboard);
            const std::string pad =
                GetActionSpriteForKeyWithFallBackAndMerge(*actions, key, ButtonPromptType::Controller);
            // The slash appears only when both sides have a glyph. If neither has one, the tag is
            // replaced by nothing.
            std::string both = keyboard.empty() ? pad
                               : pad.empty()    ? keyboard
                                                : fmt::format("{}/{}", keyboard, pad);
            ReplaceAll(result, tag, both);
        } else {
            ReplaceAll(result, tag, GetActionSpriteForKeyWithFallBackAndMerge(*actions, key, kind));
        }
    }
    return result;
}

// A term without a translation is used as the text itself, so literal text with tags gets
// formatted too.
std::string ButtonPromptManager::GetTranslationFormatString(const std::string& term) {
    std::string translated;
    if (!engine::Localization::TryTranslate(term, translated))
        translated = term;
    return GetFormatString(translated, false);
}

std::string ButtonPromptManager::GetTranslationFormatStrings(const std::string& terms) {
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t end = terms.find('\n', begin);
        out += GetTranslationFormatString(terms.substr(begin, end - begin));
        out += '\n';
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return out;
}

// Tries the key's own actions first. Only if none of them yields a glyph does it go through the
// fallbacks in list order and stop at the first that does. Fallbacks are action keys, not input
// actions, so each needs its own lookup.
std::string ButtonPromptManager::GetActionSpriteForKeyWithFallBackAndMerge(
    const std::vector<std::string>& actions, const std::string& actionKey, ButtonPromptType kind) {
    std::string glyphs = GetActionSpriteForKey(actions, kind);
    if (glyphs.empty())
        if (const std::vector<std::string>* fallbacks = ButtonPromptData::GetFallBackActions(actionKey))
            for (const std::string& fallback : *fallbacks) {
                const std::vector<std::string>* inputs = ButtonPromptData::GetInputActions(fallback);
                if (!inputs)
                    continue;
                glyphs = GetActionSpriteForKey(*inputs, kind);
                if (!glyphs.empty())
                    break;
            }
    return ButtonPromptData::GetSpriteStringMerge(glyphs);
}

// Actions without a glyph add nothing, so the result is empty only when none of them has one; the
// fallback step relies on this.
std::string ButtonPromptManager::GetActionSpriteForKey(const std::vector<std::string>& actions,
                                                       ButtonPromptType kind) {
    std::string glyphs;
    for (const std::string& action : actions)
        glyphs += GetActionSpriteFromAEM(GetFirstElementMapWithAction(action, kind));
    return glyphs;
}

std::string ButtonPromptManager::GetActionSpriteForKey(const std::vector<std::string>& actions) {
    return GetActionSpriteForKey(actions, ZuriInputManager::ActiveControllerType);
}

const ElementMap* ButtonPromptManager::GetFirstElementMapWithAction(std::string_view action,
                                                                    ButtonPromptType kind) {
    return ZuriInputManager::GetFirstElementMapWithAction(action, kind);
}

const ElementMap* ButtonPromptManager::GetFirstElementMapWithAction(std::string_view action) {
    return ZuriInputManager::GetFirstElementMapWithAction(action);
}

std::string ButtonPromptManager::GetActionSpriteFromAEM(const ElementMap* elementMap) {
    if (!elementMap)
        return {};
    ZuriInputManager* manager = ZuriInputManager::GetInstance();
    if (!manager || !manager->player)
        return {};
    const engine::input::ControllerMap* map = nullptr;
    // The element map holds just the id of its controller map, and the controller kind and id
    // needed below are in that map.
    for (engine::input::ControllerMap* candidate : manager->player->AllControllerMaps())
        if (candidate->id == elementMap->controllerMapId)
            map = candidate;
    if (!map)
        return {};
    const std::string name = engine::input::FormatElementName(map->controllerKind, elementMap->elementType,
                                                              elementMap->elementIdentifierId);
    // Keyboard glyphs are looked up by name alone, with no hardware id.
    if (map->controllerKind == ControllerKind::Keyboard)
        return ButtonPromptData::GetKeyGlyph(name, {});
    std::string hardware, layout;
    auto& mapping = engine::input::InputMapping::Get();
    if (map->controllerKind == ControllerKind::Joystick) {
        // Several pads may be connected, so the one this map belongs to is picked by id. If none
        // matches, the lookup goes on with empty hardware and layout.
        for (engine::input::Controller* pad : mapping.joysticks())
            if (pad->id() == map->controllerId) {
                hardware = pad->hardwareTypeGuid;
                layout = std::string(engine::input::ToString(pad->padLayout));
            }
    } else if (map->controllerKind == ControllerKind::Mouse) {
        hardware = mapping.mouse().hardwareTypeGuid;
    } else {
        hardware = mapping.custom().hardwareTypeGuid;
    }
    return ButtonPromptData::GetKeyGlyph(name, hardware, layout);
}

std::string ButtonPromptManager::GetActionSpriteStr(const std::string& text) {
    std::string out;
    size_t begin = 0;
    // After a trailing space `begin` equals the text size. substr allows that and gives an empty
    // piece, which is skipped like those between double spaces.
    while (begin <= text.size()) {
        const size_t space = text.find(' ', begin);
        const std::string piece = text.substr(begin, space - begin);
        if (!piece.empty())
            out += fmt::format("<sprite name={}>", piece);
        if (space == std::string::npos)
            break;
        begin = space + 1;
    }
    return out;
}
