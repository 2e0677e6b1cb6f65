#pragma once
// The pictures a label can show inline: from a content JSON list of sprites (name, index, size,
// optional PNG beside the file, label shown when there is no picture).

#include "engine/math/Vector2.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

struct SheetSprite {
    std::string name;
    int index = 0;
    Vector2 size{1, 1};
    std::string label;
    std::shared_ptr<Texture2D> picture;
    // Said instead of a label of symbols when the font cannot draw them (a "wordLabel" in the file).
    std::string wordLabel;
};

class SpriteSheet {
public:
    // A damaged file gives one error with the file and position, and a sheet with no sprites.
    static std::shared_ptr<SpriteSheet> Load(const std::filesystem::path& file);
    // `label` names the source in errors; PNG paths are relative to `folder` and may not leave it.
    static std::shared_ptr<SpriteSheet> Parse(std::string_view json, const std::string& label,
                                              const std::filesystem::path& folder = {});

    const SheetSprite* FindByIndex(int index) const;
    const SheetSprite* FindByName(std::string_view name) const;
    const std::vector<SheetSprite>& sprites() const { return sprites_; }
    void Add(SheetSprite sprite) { sprites_.push_back(std::move(sprite)); }
    // Every label with a word form that has a code point `drawable` refuses becomes its word form.
    void UseWordLabelsUnless(const std::function<bool(char32_t)>& drawable);

private:
    std::vector<SheetSprite> sprites_;
};

} // namespace engine
