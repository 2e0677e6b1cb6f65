/*
 * Records each frame as a draw list and hands it to a back-end. The engine's Render slot runs
 * RenderStep: Draw fills `list_` from the canvas layout, the cameras and the overlay, Submit sends
 * it out, and DeliverPictures reads the pixels back for requests due that frame. Headless runs
 * pair a null back-end with `pictureSurface_`, which rasterises only the frames someone wants;
 * `rendered_` and `pictured_` tell ReadPicture whether there is a picture. Shutdown must come
 * before destruction, because it removes the slot handler that captures `this`.
 */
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
#include <string_view>

namespace engine {

RenderSystem::RenderSystem() : engine_(&Engine::Current()) {
    // Installed first so that `backend_` is set even without a window, or when the window's SDL
    // back-end cannot be created.
    backend_ = std::make_unique<NullBackend>(engine_->config().windowWidth, engine_->config().windowHeight);
    if (Window* window = engine_->window())
        if (auto sdl = SdlBackend::CreateForWindow(window->sdlWindow(), window->sdlRenderer()))
            backend_ = std::move(sdl);
    slotId_ = engine_->AddSlotHandler(FrameSlot::Render, [this] { RenderStep(); });
}

RenderSystem::~RenderSystem() {
    // Another instance may have become current since; it stays current.
    if (current_ == this)
        current_ = nullptr;
}

void RenderSystem::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::Render, slotId_);
    // Requests still open are reported rather than dropped in silence; their handlers are not
    // called.
    for (const PictureRequest& request : requests_)
        Log::Error("The picture of frame {} was asked for, but the run ended at frame {}", request.frame,
                   engine_->time().frameCount);
    requests_.clear();
    pictureSurface_.reset();
    // The window's renderer goes before the modules do; its textures must go first.
    backend_ = std::make_unique<NullBackend>(screenWidth(), screenHeight());
    pending_.clear();
    callbacks_.clear();
    layoutPass_ = nullptr;
    overlayPass_ = nullptr;
}

bool RenderSystem::UseSurface(int width, int height) {
    // Created before anything is replaced, so a failure leaves the current back-end and its
    // picture as they were.
    auto surface = SdlBackend::CreateSurface(width, height);
    if (!surface)
        return false;
    backend_ = std::move(surface);
    // The capture setting belongs to the system, so a new back-end has to be told of it.
    backend_->SetCapture(capture_);
    pictureSurface_.reset();
    pictured_ = false;
    return true;
}

void RenderSystem::UseNull(int width, int height) {
    backend_ = std::make_unique<NullBackend>(width, height);
    pictureSurface_.reset();
    pictured_ = false;
}

bool RenderSystem::UseHeadless(int width, int height) {
    auto surface = SdlBackend::CreateSurface(width, height);
    if (!surface)
        return false;
    backend_ = std::make_unique<NullBackend>(width, height);
    pictureSurface_ = std::move(surface);
    // The new surface holds none of the frames drawn so far.
    pictured_ = false;
    return true;
}

void RenderSystem::SetCapture(bool capture) {
    capture_ = capture;
    // A headless picture surface is not told: there `capture_` itself makes Submit draw every
    // frame on it.
    backend_->SetCapture(capture);
}

bool RenderSystem::RequestPicture(int64_t frame, PictureHandler handler) {
    const int64_t now = engine_->time().frameCount;
    // The current frame can still be asked for until RenderStep stamps it. At frame 10, a request
    // for 9 is refused, and one for 10 is accepted only while `stepFrame_` is not yet 10.
    if (frame < now || (frame == now && stepFrame_ == now)) {
        Log::Error("The picture of frame {} cannot be had: frame {} has been drawn already", frame, now);
        return false;
    }
    // A headless run also has a null back-end, but its picture surface supplies the pixels.
    if (!pictureSurface_ && std::string_view(backend_->kind()) == "null") {
        Log::Error("The picture of frame {} cannot be had: the null back-end keeps no picture", frame);
        return false;
    }
    requests_.push_back({frame, std::move(handler)});
    return true;
}

void RenderSystem::RequestLastPicture(int64_t lastFrame) {
    // With `lastFrame` at 0 or below, only a quit request marks the last frame.
    keepLast_ = true;
    lastFrame_ = lastFrame;
}

bool RenderSystem::Picture::Save(const std::filesystem::path& file, std::string& error) const {
    // Alpha is forced to 255 on a copy, so the file is opaque whatever alpha drawing left behind,
    // and the picture itself stays unchanged for its other readers.
    std::vector<Color32> opaque = pixels;
    for (auto& pixel : opaque)
        pixel.a = 255;
    return WritePNG(file, width, height, opaque, error);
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
    // Sorted by instance id here and by depth with a stable sort in Draw, so cameras of equal
    // depth draw in id order however they were registered.
    AddUnique(cameras_, camera);
    std::sort(cameras_.begin(), cameras_.end(),
              [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}
void RenderSystem::RemoveCamera(Camera* camera) {
    RemoveItem(cameras_, camera);
}
void RenderSystem::AddDrawable(WorldDrawable* drawable) {
    // `drawSlot_` doubles as the mark of being registered, which spares a search through the list
    // for duplicates.
    if (drawable->drawSlot_ != WorldDrawable::kNotDrawn)
        return;
    drawable->drawSlot_ = drawables_.size();
    drawables_.push_back(drawable);
}
void RenderSystem::RemoveDrawable(WorldDrawable* drawable) {
    const size_t slot = drawable->drawSlot_;
    // The slot must be in range and hold this very pointer, so removing a drawable that is not
    // registered does nothing.
    if (slot >= drawables_.size() || drawables_[slot] != drawable)
        return;
    // A hole keeps the others' order, which the next frame's sort relies on to find them sorted.
    drawables_[slot] = nullptr;
    drawable->drawSlot_ = WorldDrawable::kNotDrawn;
    drawableHoles_ = true;
}
void RenderSystem::CloseDrawableHoles() {
    if (!drawableHoles_)
        return;
    drawableHoles_ = false;
    // Entries before the first hole keep their slots. For [A, null, B, null, C], `first` is 1, the
    // list becomes [A, B, C], and only B and C are renumbered, to 1 and 2.
    size_t first = 0;
    while (first < drawables_.size() && drawables_[first])
        ++first;
    drawables_.erase(std::remove(drawables_.begin() + long(first), drawables_.end(), nullptr),
                     drawables_.end());
    NumberDrawables(first);
}
void RenderSystem::NumberDrawables(size_t from) {
    // Expects no holes from `from` onwards, as each entry is dereferenced.
    for (size_t slot = from; slot < drawables_.size(); ++slot)
        drawables_[slot]->drawSlot_ = slot;
}
void RenderSystem::AddVolume(Volume* volume) {
    AddUnique(volumes_, volume);
}
void RenderSystem::RemoveVolume(Volume* volume) {
    RemoveItem(volumes_, volume);
}

void RenderSystem::Enqueue(DrawCommand&& command) {
    // A command waits for the next Draw, which recycles it at the end whether or not a camera drew
    // it.
    pending_.push_back(std::move(command));
}

void RenderSystem::Render() {
    Draw();
    Submit(false);
}

void RenderSystem::RenderPicture() {
    Draw();
    Submit(true);
}

void RenderSystem::RenderPicture(Camera& camera) {
    // The other cameras and the overlay are left out, yet Draw still empties the whole command
    // queue and the debug lines.
    Draw(true, &camera);
    Submit(true);
}

void RenderSystem::RenderStep() {
    const int64_t frame = engine_->time().frameCount;
    // Decided before drawing, because both building the list and rasterising it headless depend on
    // it. With `lastFrame_` at 300, frame 300 is wanted, and so is any earlier frame in which a
    // quit is requested.
    bool wanted = keepLast_ && ((lastFrame_ > 0 && frame == lastFrame_) || engine_->quitRequested());
    for (const PictureRequest& request : requests_)
        wanted = wanted || request.frame == frame;
    // A headless frame no one looks at needs no draw list: the null back-end discards it.
    Draw(!pictureSurface_ || wanted || capture_ || keepList_);
    Submit(wanted);
    // Stamped before the handlers run, so one that asks for this same frame again is refused
    // instead of waiting for a frame that has passed.
    stepFrame_ = frame;
    if (!requests_.empty())
        DeliverPictures(frame);
    // Only after delivery, which still needed the captured pixels.
    if (captureOnce_) {
        backend_->SetCapture(false);
        captureOnce_ = false;
    }
}

void RenderSystem::Submit(bool picture) {
    rendered_ = true;
    if (pictureSurface_) {
        backend_->Submit(list_);
        // False means that the surface still shows an older frame, which ReadPicture must not hand
        // out as this one.
        pictured_ = picture || capture_;
        if (pictured_)
            pictureSurface_->Submit(list_);
        return;
    }
    // A window keeps its pixels only when asked to before it draws.
    if (picture && !capture_ && std::string_view(backend_->kind()) == "window") {
        backend_->SetCapture(true);
        captureOnce_ = true;
    }
    backend_->Submit(list_);
    // Only says that the frame went out; a back-end that keeps no pixels still makes ReadScreen
    // return false.
    pictured_ = true;
}

bool RenderSystem::ReadPicture(Picture& out) {
    RenderBackend& source = pictureSurface_ ? *pictureSurface_ : *backend_;
    if (!rendered_ || !pictured_ || !source.ReadScreen(out.pixels))
        return false;
    out.frame = engine_->time().frameCount;
    out.width = source.outputWidth();
    out.height = source.outputHeight();
    return true;
}

void RenderSystem::DeliverPictures(int64_t frame) {
    // Due requests leave `requests_` before any handler runs, so a handler can ask for further
    // pictures without disturbing this walk.
    std::vector<PictureRequest> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->frame == frame) {
            due.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty())
        return;
    Picture picture;
    // One error covers all the due requests; their handlers are not called and they are not tried
    // again.
    if (!ReadPicture(picture)) {
        Log::Error("The picture of frame {} could not be had: the {} back-end kept none", frame,
                   backend_->kind());
        return;
    }
    for (PictureRequest& request : due)
        if (request.handler) {
            // A throwing handler must not keep the remaining ones from their picture.
            try {
                request.handler(picture);
            } catch (const std::exception& error) {
                Log::Error("The handler of the picture of frame {} threw: {}", frame, error.what());
            }
        }
}

void RenderSystem::Draw(bool build, Camera* only) {
    recording_ = build;
    list_.Clear();
    CloseDrawableHoles();
    // Comes before the cameras are copied, so a camera that layout adds or removes already counts
    // in this frame.
    if (layoutPass_)
        layoutPass_();

    // The depth sort works on a copy, which leaves `cameras_` in its id order.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    // An insertion sort keeps equal depths in registration order without the buffer that
    // std::stable_sort allocates every frame; there are only ever a few cameras.
    for (size_t i = 1; i < cameraOrder_.size(); ++i)
        for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
    // Without a registered camera no other pass here would clear the screen under the overlay.
    if (build && cameraOrder_.empty()) {
        list_.BeginPass(nullptr, true, Color(24 / 255.0f, 26 / 255.0f, 32 / 255.0f, 1),
                        Rect(0, 0, float(screenWidth()), float(screenHeight())), 0);
        list_.Record("clear", 0);
    }
    for (Camera* camera : cameraOrder_) {
        if (!camera->isActiveAndEnabled() || (only && camera != only))
            continue;
        // Without a list to build, callbacks still run for each camera, so code that relies on
        // them behaves the same in undrawn frames.
        if (build)
            RenderCamera(*camera);
        else
            RunCallbacks(*camera, false);
    }

    if (build && overlayPass_ && !only) {
        RenderContext context;
        context.list = &list_;
        // Last and without clearing, so it lies over what the cameras drew. The context keeps its
        // identity matrices, hence positions are pixels.
        list_.BeginPass(nullptr, false, Color::clear(),
                        Rect(0, 0, float(screenWidth()), float(screenHeight())), 0);
        overlayPass_(context);
    }
    // Not until all cameras are done, since each one picks its own commands from the queue.
    for (DrawCommand& command : pending_)
        command.Recycle();
    pending_.clear();
    debugLines_.clear();
    recording_ = true;
}

void RenderSystem::RenderCamera(Camera& camera) {
    RenderContext context;
    context.list = &list_;
    context.camera = &camera;
    context.worldToScreen = camera.worldToScreenMatrix();
    context.worldToCamera = camera.worldToCameraMatrix();
    context.perspective = !camera.orthographic;
    context.nearClip = camera.nearClipPlane;
    // Measured at depth 1 for UnitsPerPixelAt to scale: 0.01 here becomes 0.05 at depth 5 in
    // perspective and stays 0.01 in an orthographic view.
    context.unitsPerPixel = camera.WorldUnitsPerPixel(1.0f);

    // With other flags the pass keeps what earlier cameras left in the target.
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
        // A drawable removed since the holes were closed leaves a null entry.
        if (!drawable || !drawable->drawVisible())
            continue;
        const GameObject* object = drawable->drawObject();
        if (!camera.cullingMask.Contains(object->layer()))
            continue;
        // Outside the clip range by its pivot: a camera far from the scene sees only what is near it.
        const float depth = context.ViewDepth(drawable->drawPosition());
        if (depth < camera.nearClipPlane || depth > camera.farClipPlane)
            continue;
        // The slot goes along so that KeepDrawOrder can mark which entries this camera has taken.
        sorted_.push_back({drawable->drawSortingLayer(), drawable->drawSortingOrder(), depth,
                           drawable->drawId(), drawable, slot});
    }
    // Ids are unique, so the order is total and the result does not depend on where the sort starts.
    const auto before = [](const SortEntry& a, const SortEntry& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        // Farther first, so nearer drawables cover them: within one layer and order, depth 10 is
        // drawn before depth 2.
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.id < b.id;
    };
    // While the order has not changed since KeepDrawOrder stored it, this one pass replaces the
    // sort.
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), before)) {
        std::sort(sorted_.begin(), sorted_.end(), before);
        KeepDrawOrder();
    }
    for (const SortEntry& entry : sorted_)
        entry.drawable->DrawWorld(context);

    // Ahead of the queue, so commands that a callback enqueues for this camera are still drawn in
    // this pass.
    RunCallbacks(camera, true);
    for (DrawCommand& command : pending_)
        if (command.camera() == &camera && command.stage() == RenderStage::BeforePostProcessing)
            command.Draw(context);

    // Effects cover the drawables and commands above; debug lines come afterwards and stay
    // unaffected.
    PostProcess(camera, context);
    if (!debugLines_.empty() && &camera == Camera::main())
        DrawDebugLines(context);
}

void RenderSystem::RunCallbacks(Camera& camera, bool record) {
    // Callbacks may add or remove callbacks: walk by index over the entries present now.
    size_t count = callbacks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (callbacks_[i].stage != RenderStage::BeforePostProcessing || !callbacks_[i].fn)
            continue;
        if (record)
            list_.Record("callback", callbacks_[i].id);
        // Called through a copy: the callback may remove itself, which empties the entry, or add
        // others, which can move the vector's storage.
        auto fn = callbacks_[i].fn;
        fn(camera);
    }
    // Entries emptied by RemoveCallback go now that the indices are no longer in use.
    callbacks_.erase(
        std::remove_if(callbacks_.begin(), callbacks_.end(), [](const Callback& c) { return !c.fn; }),
        callbacks_.end());
}

void RenderSystem::QueueDebugLine(Vector3 from, Vector3 to, Color color) {
    debugLines_.push_back({from, to, color});
}

void RenderSystem::DrawDebugLines(RenderContext& context) {
    constexpr float kHalfWidth = 1.0f;
    list_.Record("debug lines", 0);
    for (const DebugLine& line : debugLines_) {
        Vector2 a, b;
        // A line with either end behind the near plane is dropped whole, not clipped.
        if (!context.Project(line.from, a) || !context.Project(line.to, b))
            continue;
        Vector2 along = b - a;
        const float length = along.magnitude();
        // A line of no length still shows as a dot.
        along = length > 0 ? along / length : Vector2(1, 0);
        // The quad reaches one pixel beyond the line on every side: from (10, 20) to (30, 20),
        // `side` is (0, 1) and `cap` is (1, 0), so it spans (9, 19) to (31, 21).
        const Vector2 side = Vector2(-along.y, along.x) * kHalfWidth;
        const Vector2 cap = along * kHalfWidth;
        list_.Quad(a - cap - side, b + cap - side, b + cap + side, a - cap + side, Color32(line.color));
    }
}

void RenderSystem::KeepDrawOrder() {
    // This camera's drawables go first in their new order; the others follow in theirs.
    drawn_.assign(drawables_.size(), 0);
    reordered_.clear();
    // With [A, B, C, D] and a camera that draws C then A, the list becomes [C, A, B, D].
    for (const SortEntry& entry : sorted_) {
        reordered_.push_back(entry.drawable);
        drawn_[entry.slot] = 1;
    }
    for (size_t slot = 0; slot < drawables_.size(); ++slot)
        if (!drawn_[slot] && drawables_[slot])
            reordered_.push_back(drawables_[slot]);
    // Swapping lets both vectors keep their storage for later frames. The slots in `sorted_` are
    // stale from here on; only its pointers may still be used.
    drawables_.swap(reordered_);
    NumberDrawables(0);
}

void RenderSystem::PostProcess(Camera& camera, RenderContext& context) {
    volumeOrder_.clear();
    for (Volume* volume : volumes_)
        if (volume->isActiveAndEnabled() && volume->isGlobal && volume->weight > 0)
            volumeOrder_.push_back(volume);
    // Without an enabled global volume of positive weight, nothing is added to the list.
    if (volumeOrder_.empty())
        return;
    Volume::DrawBlended(volumeOrder_, camera.pixelRect(), context);
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    // A headless frame that nobody asked for was never rasterised, so it is drawn again, which
    // runs layout and callbacks once more. Before the first frame there is nothing to redraw and
    // the save fails.
    if (rendered_ && pictureSurface_ && !pictured_)
        RenderPicture();
    Picture picture;
    if (!ReadPicture(picture)) {
        error = fmt::format("the {} back-end keeps no picture", backend_->kind());
        return false;
    }
    return picture.Save(file, error);
}

} // namespace engine
