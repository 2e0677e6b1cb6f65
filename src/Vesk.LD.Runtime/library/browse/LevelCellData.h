#pragma once
// One listed level of the browse screen: its place in the opened folder's list, its name, its shown
// title, and its thumbnail, read from disk the first time a cell shows it. A library may list
// thousands of levels while only a screenful shows, so at most `kMaxLoaded` thumbnails stay loaded:
// the one shown longest ago is dropped and read again when it shows next.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
class Texture2D;
} // namespace engine

class LevelCellData {
public:
    static constexpr std::size_t kMaxLoaded = 256;
    // A thumbnail bigger than this shows as a cell without one.
    static constexpr int kMaxThumbnailSide = 4096;

    LevelCellData(std::string levelName, int rawIndex);
    ~LevelCellData();
    LevelCellData(const LevelCellData&) = delete;
    LevelCellData& operator=(const LevelCellData&) = delete;

    int rawIndex = 0;
    std::string levelName;
    std::string showTitle;

    // The thumbnail from the opened folder, or none when the level has no usable one.
    std::shared_ptr<engine::Texture2D> Texture();
    // The whole thumbnail as a sprite, made with the texture, so that a cell scrolled into view
    // allocates nothing for a thumbnail already loaded; none without a thumbnail.
    const std::shared_ptr<engine::Sprite>& Sprite();
    // The title with its tag sprites drawn, made the first time a cell shows it.
    const std::string& ShownTitle();
    void Dispose();
    bool loaded() const { return loaded_; }
    // Thumbnails held by every list right now.
    static std::size_t LoadedCount();

private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Sprite> sprite_;
    std::string shownTitle_;
    bool titleMade_ = false;
    bool loaded_ = false;
    // Links of the least-recently-shown list, oldest first.
    LevelCellData* older_ = nullptr;
    LevelCellData* newer_ = nullptr;
    void Unlink();
    void MarkShown();
};
