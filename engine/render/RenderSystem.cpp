#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Volume.h"
#include "engine/render/Window.h"
#include "engine/render/WorldDrawable.h"

#include <algorithm>

namespace engine {

RenderSystem::RenderSystem() : engine_(&Engine::Current()) {
    backend_ = std::make_unique<NullBackend>(engine_->config().windowWidth, engine_->config().windowHeight);
    if (Window* window = engine_->window())
        if (auto sdl = SdlBackend::CreateForWindow(window->sdlWindow(), window->sdlRenderer()))
            backend_ = std::move(sdl);
    slotId_ = engine_->AddSlotHandler(FrameSlot::Render, [this] { Render(); });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::Render, slotId_);
    // The window's renderer goes before the modules do; its textures must go first.
    backend_ = std::make_unique<NullBackend>(screenWidth(), screenHeight());
    pending_.clear();
    callbacks_.clear();
    layoutPass_ = nullptr;
    overlayPass_ = nullptr;
}

bool RenderSystem::UseSurface(int width, int height) {
    auto surface = SdlBackend::CreateSurface(width, height);
    if (!surface)
        return false;
    backend_ = std::move(surface);
    return true;
}

void RenderSystem::UseNull(int width, int height) {
    backend_ = std::make_unique<NullBackend>(width, height);
}

int RenderSystem::AddCallback(RenderStage stage, std::function<void(Camera&)> callback) {
    int id = nextCallbackId_++;
    callbacks_.push_back({id, stage, std::move(callback)});
    return id;
}

void RenderSystem::RemoveCallback(int id) {
    // Removal inside a callback leaves the entry empty so that the walk stays valid.
    for (auto& callback : callbacks_)
        if (callback.id == id)
            callback.fn = nullptr;
}

void RenderSystem::SetCanvasPasses(std::function<void()> layout,
                                   std::function<void(RenderContext&)> overlay) {
    layoutPass_ = std::move(layout);
    overlayPass_ = std::move(overlay);
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

void RenderSystem::AddCamera(Camera* camera) {
    AddUnique(cameras_, camera);
    std::sort(cameras_.begin(), cameras_.end(),
              [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}
void RenderSystem::RemoveCamera(Camera* camera) {
    RemoveItem(cameras_, camera);
}
void RenderSystem::AddDrawable(WorldDrawable* drawable) {
    AddUnique(drawables_, drawable);
}
void RenderSystem::RemoveDrawable(WorldDrawable* drawable) {
    RemoveItem(drawables_, drawable);
}
void RenderSystem::AddVolume(Volume* volume) {
    AddUnique(volumes_, volume);
}
void RenderSystem::RemoveVolume(Volume* volume) {
    RemoveItem(volumes_, volume);
}

void RenderSystem::Enqueue(DrawCommand&& command) {
    pending_.push_back(std::move(command));
}

void RenderSystem::Render() {
    list_.Clear();
    if (layoutPass_)
        layoutPass_();

    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    // An insertion sort keeps equal depths in registration order without the buffer that
    // std::stable_sort allocates every frame; there are only ever a few cameras.
    for (size_t i = 1; i < cameraOrder_.size(); ++i)
        for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
    if (cameraOrder_.empty()) {
        list_.BeginPass(nullptr, true, Color(24 / 255.0f, 26 / 255.0f, 32 / 255.0f, 1),
                        Rect(0, 0, float(screenWidth()), float(screenHeight())), 0);
        list_.Record("clear", 0);
    }
    for (Camera* camera : cameraOrder_)
        if (camera->isActiveAndEnabled())
            RenderCamera(*camera);

    if (overlayPass_) {
        RenderContext context;
        context.list = &list_;
        list_.BeginPass(nullptr, false, Color::clear(),
                        Rect(0, 0, float(screenWidth()), float(screenHeight())), 0);
        overlayPass_(context);
    }
    pending_.clear();
    debugLines_.clear();
    backend_->Submit(list_);
    rendered_ = true;
}

void RenderSystem::RenderCamera(Camera& camera) {
    RenderContext context;
    context.list = &list_;
    context.camera = &camera;
    context.worldToScreen = camera.worldToScreenMatrix();
    context.worldToCamera = camera.worldToCameraMatrix();
    context.perspective = !camera.orthographic;
    context.nearClip = camera.nearClipPlane;
    context.unitsPerPixel = camera.WorldUnitsPerPixel(1.0f);

    bool clear =
        camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    Color background = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox)
        background.a = 1;
    list_.BeginPass(camera.targetTexture.get(), clear, background, camera.pixelRect(),
                    camera.GetInstanceID());
    list_.Record(clear ? "clear" : "no-clear", camera.GetInstanceID());

    sorted_.clear();
    for (size_t slot = 0; slot < drawables_.size(); ++slot) {
        WorldDrawable* drawable = drawables_[slot];
        if (!drawable->drawVisible())
            continue;
        const GameObject* object = drawable->drawObject();
        if (!camera.cullingMask.Contains(object->layer()))
            continue;
        // Outside the clip range by its pivot: a camera far from the scene sees only what is near it.
        const float depth = context.ViewDepth(drawable->drawPosition());
        if (depth < camera.nearClipPlane || depth > camera.farClipPlane)
            continue;
        sorted_.push_back({drawable->drawSortingLayer(), drawable->drawSortingOrder(), depth,
                           drawable->drawId(), drawable, slot});
    }
    // Ids are unique, so the order is total and the result does not depend on where the sort starts.
    const auto before = [](const SortEntry& a, const SortEntry& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.id < b.id;
    };
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), before)) {
        std::sort(sorted_.begin(), sorted_.end(), before);
        KeepDrawOrder();
    }
    for (const SortEntry& entry : sorted_)
        entry.drawable->DrawWorld(context);

    // Callbacks may add or remove callbacks: walk by index over the entries present now.
    size_t count = callbacks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (callbacks_[i].stage != RenderStage::BeforePostProcessing || !callbacks_[i].fn)
            continue;
        list_.Record("callback", callbacks_[i].id);
        auto fn = callbacks_[i].fn;
        fn(camera);
    }
    callbacks_.erase(
        std::remove_if(callbacks_.begin(), callbacks_.end(), [](const Callback& c) { return !c.fn; }),
        callbacks_.end());
    for (DrawCommand& command : pending_)
        if (command.camera() == &camera && command.stage() == RenderStage::BeforePostProcessing)
            command.Draw(context);

    PostProcess(camera, context);
    if (!debugLines_.empty() && &camera == Camera::main())
        DrawDebugLines(context);
}

void RenderSystem::QueueDebugLine(Vector3 from, Vector3 to, Color color) {
    debugLines_.push_back({from, to, color});
}

void RenderSystem::DrawDebugLines(RenderContext& context) {
    constexpr float kHalfWidth = 1.0f;
    list_.Record("debug lines", 0);
    for (const DebugLine& line : debugLines_) {
        Vector2 a, b;
        if (!context.Project(line.from, a) || !context.Project(line.to, b))
            continue;
        Vector2 along = b - a;
        const float length = along.magnitude();
        // A line of no length still shows as a dot.
        along = length > 0 ? along / length : Vector2(1, 0);
        const Vector2 side = Vector2(-along.y, along.x) * kHalfWidth;
        const Vector2 cap = along * kHalfWidth;
        list_.Quad(a - cap - side, b + cap - side, b + cap + side, a - cap + side, Color32(line.color));
    }
}

void RenderSystem::KeepDrawOrder() {
    // This camera's drawables go first in their new order; the others follow in theirs.
    drawn_.assign(drawables_.size(), 0);
    reordered_.clear();
    for (const SortEntry& entry : sorted_) {
        reordered_.push_back(entry.drawable);
        drawn_[entry.slot] = 1;
    }
    for (size_t slot = 0; slot < drawables_.size(); ++slot)
        if (!drawn_[slot])
            reordered_.push_back(drawables_[slot]);
    drawables_.swap(reordered_);
}

void RenderSystem::PostProcess(Camera& camera, RenderContext& context) {
    volumeOrder_.clear();
    for (Volume* volume : volumes_)
        if (volume->isActiveAndEnabled() && volume->isGlobal && volume->weight > 0)
            volumeOrder_.push_back(volume);
    if (volumeOrder_.empty())
        return;
    Volume::DrawBlended(volumeOrder_, camera.pixelRect(), context);
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    std::vector<Color32> pixels;
    if (!rendered_ || !backend_->ReadScreen(pixels)) {
        error = fmt::format("the {} back-end keeps no picture", backend_->kind());
        return false;
    }
    for (auto& pixel : pixels)
        pixel.a = 255;
    return WritePNG(file, screenWidth(), screenHeight(), pixels, error);
}

} // namespace engine
