/*
 * Reads a JSON list of sprites, with their sizes, labels and optional pictures, and finds them by
 * index or name. Load reads the file and hands its text to Parse along with the folder against
 * which picture paths are resolved. Both return a sheet in every case, an empty one after an
 * error, so callers need no null check on it. Lookups return pointers into the sheet's own list,
 * so the sheet has to outlive them. Word labels are swapped in place, and later lookups see the
 * change.
 */
#include "engine/text/SpriteSheet.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/save/AtomicFile.h"
#include "engine/text/Utf8.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::filesystem::path& file) {
    // 16 shifted left by 20 is 16,777,216 bytes (16 MiB), the limit handed to the file reader.
    constexpr std::size_t kMaxSheetBytes = std::size_t(16) << 20;
    std::string reason;
    const std::optional<std::string> text = save::ReadFileOrReason(file, kMaxSheetBytes, reason);
    if (!text) {
        Log::Error("The sprite sheet \"{}\" cannot be read: {}", file.string(), reason);
        return std::make_shared<SpriteSheet>();
    }
    return Parse(*text, file.string(), file.parent_path());
}

// The label only names the sheet in messages. One malformed entry rejects the whole list: sprites
// are gathered aside and stored at the end, so an early return leaves the sheet empty.
std::shared_ptr<SpriteSheet> SpriteSheet::Parse(std::string_view text, const std::string& label,
                                                const std::filesystem::path& folder) {
    auto sheet = std::make_shared<SpriteSheet>();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("The sprite sheet \"{}\" is damaged at byte {}: {}", label, error.byte, error.what());
        return sheet;
    } catch (const nlohmann::json::exception& error) {
        // Numbers out of range are reported as another kind of error than syntax.
        Log::Error("The sprite sheet \"{}\" is damaged: {}", label, error.what());
        return sheet;
    }
    // The pointer leads into doc, which therefore has to live as long as the loop below.
    const nlohmann::json* list = doc.is_object() && doc.contains("sprites") ? &doc["sprites"] : nullptr;
    if (!list || !list->is_array()) {
        Log::Error("The sprite sheet \"{}\" is damaged at byte 0: expected an object with a \"sprites\" list",
                   label);
        return sheet;
    }
    std::vector<SheetSprite> sprites;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const nlohmann::json* size = entry.is_object() && entry.contains("size") ? &entry["size"] : nullptr;
        // Each test guards the ones after it: contains comes before [], because [] on a const
        // object must not be given a missing key. The optional fields may be absent, but if
        // present they must be strings.
        bool valid = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                     entry.contains("index") && entry["index"].is_number_integer() && size &&
                     size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
                     (*size)[1].is_number() && (!entry.contains("label") || entry["label"].is_string()) &&
                     (!entry.contains("wordLabel") || entry["wordLabel"].is_string()) &&
                     (!entry.contains("png") || entry["png"].is_string());
        if (!valid) {
            Log::Error("The sprite sheet \"{}\" is damaged at sprite {}: expected name, index, size [w, h], "
                       "optional png, label and wordLabel",
                       label, i);
            return sheet;
        }
        SheetSprite sprite;
        sprite.name = entry["name"].get<std::string>();
        sprite.index = entry["index"].get<int>();
        sprite.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
        // Without a label the sprite shows its name. An absent wordLabel stays empty, which
        // UseWordLabelsUnless takes as having no substitute.
        sprite.label = entry.value("label", sprite.name);
        sprite.wordLabel = entry.value("wordLabel", std::string());
        if (entry.contains("png")) {
            std::filesystem::path relative = entry["png"].get<std::string>();
            // A sheet may only name pictures in its own folder tree.
            bool inside = relative.is_relative() && !relative.empty();
            for (const auto& part : relative)
                if (part == "..")
                    inside = false;
            if (!inside)
                Log::Error("The sprite sheet \"{}\" names a picture outside its folder: \"{}\"", label,
                           relative.string());
            else
                sprite.picture = Texture2D::LoadPNG(folder / relative);
        }
        sprites.push_back(std::move(sprite));
    }
    sheet->sprites_ = std::move(sprites);
    return sheet;
}

// One character that cannot be drawn is enough to replace the whole label. The old label is
// overwritten, so a later call with another test cannot bring it back. Sprites without a word
// label keep theirs even if it cannot be drawn.
void SpriteSheet::UseWordLabelsUnless(const std::function<bool(char32_t)>& drawable) {
    for (SheetSprite& sprite : sprites_) {
        if (sprite.wordLabel.empty())
            continue;
        bool all = true;
        // Next advances i, and the loop stops at the first character that fails.
        for (size_t i = 0; i < sprite.label.size() && all;)
            all = drawable(Utf8::Next(sprite.label, i));
        if (!all)
            sprite.label = sprite.wordLabel;
    }
}

// If two sprites share an index, the earlier one in the file wins. Null means not found, and
// RichText::SpriteAdvance then falls back to a square with the index as its label.
const SheetSprite* SpriteSheet::FindByIndex(int index) const {
    for (const auto& sprite : sprites_)
        if (sprite.index == index)
            return &sprite;
    return nullptr;
}

// Case matters here, unlike in the tags' own keywords. The first of several equal names wins.
const SheetSprite* SpriteSheet::FindByName(std::string_view name) const {
    for (const auto& sprite : sprites_)
        if (sprite.name == name)
            return &sprite;
    return nullptr;
}

} // namespace engine
