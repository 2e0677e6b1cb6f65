/*
 * Renders one extra picture through the given camera into an off-screen texture, reads it back,
 * encodes it as PNG and hands the bytes to the atomic file writer. The camera's target is swapped
 * only around the render, and a failed write becomes a logged error and an empty result instead of
 * an exception for the caller.
 */
#include "DrumelRunTime/Snapshot.h"

#include "DrumelRunTime/TimeUtil.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveWriteError.h"

#include <fmt/format.h>

#include <memory>
#include <string_view>

std::optional<std::filesystem::path> Snapshot::SaveTransparent(engine::Camera* camera) {
    if (!camera)
        return std::nullopt;
    const std::filesystem::path file =
        engine::Application::dataPath() / FolderName / fmt::format("{0}.png", GetTimestamp());
    const int width = camera->pixelWidth();
    const int height = camera->pixelHeight();
    auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
    target->Create();
    // The shared pointer keeps the earlier target alive while the camera points elsewhere; without
    // the restore below, later frames would go on drawing into the snapshot's texture.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = target;
    engine::RenderSystem::Get().RenderPicture();
    camera->targetTexture = previous;
    engine::Texture2D picture(target->width(), target->height());
    picture.ReadPixels(*target);
    target->Release();
    const std::vector<uint8_t> bytes = picture.EncodeToPNG();
    try {
        engine::save::WriteFileAtomic(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
        engine::Log::Error("Snapshot could not write \"{}\": {}", file.string(), error.what());
        return std::nullopt;
    }
    return file;
}

int32_t Snapshot::GetTimestamp() {
    return TimeUtil::GetTimestamp();
}
