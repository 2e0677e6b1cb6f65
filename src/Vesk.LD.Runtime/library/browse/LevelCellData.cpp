/*
 * Keeps the thumbnails of listed levels in one linked list shared by all instances and threaded
 * through the objects themselves, ordered by last showing. Asking for a texture or sprite loads it
 * if needed and moves the object to the newest end; past the cap, the oldest is disposed. The list
 * ends and the count are plain globals without a lock, so calls must not overlap between threads.
 */
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"

#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <utility>

namespace {

LevelCellData* oldest = nullptr;
LevelCellData* newest = nullptr;
std::size_t loadedCount = 0;

} // namespace

LevelCellData::LevelCellData(std::string name, int index)
    : rawIndex(index), levelName(std::move(name)), showTitle(LevelData::GetDisplayLevelName(levelName)) {}

LevelCellData::~LevelCellData() {
    Dispose();
}

std::size_t LevelCellData::LoadedCount() {
    return loadedCount;
}

void LevelCellData::Unlink() {
    // The flag also means "is in the list", so unlinking twice neither breaks the links nor lowers
    // the count twice.
    if (!loaded_)
        return;
    (older_ ? older_->newer_ : oldest) = newer_;
    (newer_ ? newer_->older_ : newest) = older_;
    older_ = newer_ = nullptr;
    loaded_ = false;
    --loadedCount;
}

void LevelCellData::MarkShown() {
    Unlink();
    older_ = newest;
    (newest ? newest->newer_ : oldest) = this;
    newest = this;
    loaded_ = true;
    ++loadedCount;
    while (loadedCount > kMaxLoaded && oldest && oldest != this)
        oldest->Dispose();
}

std::shared_ptr<engine::Texture2D> LevelCellData::Texture() {
    if (!loaded_) {
        texture_ = LdDataManager::GetLevelThumbnail(levelName);
        // A missing or oversized picture still leaves the object marked loaded, so the thumbnail
        // is not requested again until it is dropped.
        if (texture_ && (texture_->width() > kMaxThumbnailSide || texture_->height() > kMaxThumbnailSide))
            texture_ = nullptr;
        if (texture_)
            sprite_ = engine::Sprite::Create(texture_, {0, 0, static_cast<float>(texture_->width()),
                                                        static_cast<float>(texture_->height())});
    }
    MarkShown();
    return texture_;
}

const std::shared_ptr<engine::Sprite>& LevelCellData::Sprite() {
    Texture();
    return sprite_;
}

const std::string& LevelCellData::ShownTitle() {
    if (!std::exchange(titleMade_, true))
        shownTitle_ = LevelListPanel::ShownTitle(showTitle);
    return shownTitle_;
}

void LevelCellData::Dispose() {
    Unlink();
    texture_ = nullptr;
    sprite_ = nullptr;
}
