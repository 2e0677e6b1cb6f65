/*
 * Fills one shelf cell from a folder's head and its level files, and tells a click from a long
 * press. SetFolderData stores the head and path, then refreshes texts and thumbnail, and may run
 * again on the same cell. A press is timed from OnPointerDown through Update to OnPointerUp, and a
 * flag carries its outcome on to OnPointerClick.
 */
#include "Vesk.LD.Runtime/library/browse/LevelCartridgeCell.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "engine/core/Time.h"
#include "engine/events/EventBus.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <filesystem>
#include <vector>

std::string LevelCartridgeCell::GetValidCartName(LevelFolderData& data, const std::string& path) {
    // The head is changed here, so a later save of only the author or note passes this filled-in
    // name along too.
    if (data.cartName.empty())
        data.cartName = LdDataManager::FullToShortPath(path);
    return data.cartName;
}

std::string LevelCartridgeCell::Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Unsigned, because bytes of UTF-8 text may be negative as char and would pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        // A tab becomes the four characters \x09. The zero-width space after '<' keeps rich text
        // from seeing a tag, so "<b>" shows as typed.
        if (c == '\n')
            out += c;
        else if (byte < 0x20 || byte == 0x7F)
            out += fmt::format("\\x{:02X}", byte);
        else if (c == '<')
            out += "<\u200B";
        else
            out += c;
    }
    return out;
}

std::string LevelCartridgeCell::BuildInfoText(const LevelFolderData& data, int levelCount) {
    return fmt::format(fmt::runtime(INFO_FORMAT), Escaped(data.cartName), Escaped(data.author), levelCount,
                       Escaped(data.note));
}

void LevelCartridgeCell::SetFolderData(std::shared_ptr<LevelFolderData> data, const std::string& path) {
    folderData = std::move(data);
    folderPath = path;
    // Without a head the cell keeps its former texts and picture.
    if (!folderData)
        return;
    GetValidCartName(*folderData, path);
    std::vector<std::string> levels;
    LdDataHelper::GetFolderPathsContainExtension(path, LdDataManager::ZLV, levels,
                                                 LdDataHelper::FileSort::None);
    // Removes equal neighbours only: a, a, b counts as 2 levels.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (engine::ui::Text* title = titleLabel.Get())
        title->text = Escaped(folderData->cartName);
    if (engine::ui::Text* info = infoLabel.Get())
        info->text = BuildInfoText(*folderData, static_cast<int>(levels.size()));
    engine::ui::Image* image = rawImage.Get();
    if (!image)
        return;
    std::shared_ptr<engine::Texture2D> texture;
    if (!levels.empty())
        texture =
            LdDataManager::GetLevelThumbnail(path, std::filesystem::path(levels.front()).filename().string());
    if (texture) {
        image->sprite = engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
        image->color = engine::Color::white();
    } else {
        // Cells are reused, so the previous cart's picture must go; the grey stands in when there
        // is no level or thumbnail.
        image->sprite = nullptr;
        image->color = engine::Color(0.35f, 0.37f, 0.42f, 1);
    }
}

void LevelCartridgeCell::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    // The release that ends a long press also arrives as a click. The flag swallows that one and
    // is cleared, so the next click plays.
    if (std::exchange(menuByPress_, false))
        return;
    OnSubmit();
}

void LevelCartridgeCell::OnSubmit() {
    if (GameLauncher::InLoadingState || folderPath.empty())
        return;
    engine::Dispatch(this, LDEvent::CartPlay, folderPath, 0);
}

void LevelCartridgeCell::OnPointerDown(engine::ui::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // Unscaled time keeps the press length independent of the game's time scale.
    pressTime_ = engine::Time::unscaledTime();
    menuByPress_ = false;
}

void LevelCartridgeCell::OnPointerUp(engine::ui::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    // Stops the timer but leaves menuByPress_ set, since the click that follows still needs it.
    pressTime_ = -1;
}

void LevelCartridgeCell::Update() {
    Selectable::Update();
    if (pressTime_ < 0 || menuByPress_ || engine::Time::unscaledTime() - pressTime_ < 0.6f)
        return;
    // Set before the panel is checked, so each press tries once. A press at 10.0 fires on the
    // first frame from 10.6 on.
    menuByPress_ = true;
    if (LevelCartridgePanel* panel = listView.Get(); panel && !GameLauncher::InLoadingState)
        panel->ShowCartMenu(this);
}

void LevelCartridgeCell::OnDestroy() {
    if (engine::ui::Image* image = rawImage.Get())
        image->sprite = nullptr;
}
