#pragma once
// The engine's render step (frame slot Render): the canvas pass, each enabled camera in depth order
// (clear, renderers, stage callbacks, post-processing), then the screen-space canvases; and the
// back-end that rasterises the frame.
//
// Pictures: a headless run (UseHeadless) rasterises a frame only when a picture of it is asked for,
// and builds no draw list for the others (unless SetKeepDrawList asks for every frame's list): the
// layout pass and the stage callbacks still run, so what they keep stays current. RequestPicture(F,
// handler) for frame F (an input script's screenshot line, a scenario's screenshot directive),
// RequestLastPicture for the run's last frame (`--screenshot`), RenderPicture for a picture now.
// Windows and the every-frame surface (UseSurface) answer the same requests from their own pixels.

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class DrawCommand;
class Volume;
class WorldDrawable;
struct RenderContext;

enum class RenderStage { BeforePostProcessing };

class RenderSystem final : public EngineModule {
public:
    RenderSystem();
    ~RenderSystem() override;
    void Shutdown() override;

    // Asked several times per drawn object: the running engine's render system is kept, so that most
    // calls skip the module table's hashing.
    static RenderSystem& Get() {
        Engine& engine = Engine::Current();
        if (RenderSystem* kept = current_; kept && kept->engine_ == &engine)
            return *kept;
        return *(current_ = &engine.GetModule<RenderSystem>());
    }
    static RenderSystem* TryGet() {
        Engine* engine = Engine::TryCurrent();
        if (!engine)
            return nullptr;
        if (RenderSystem* kept = current_; kept && kept->engine_ == engine)
            return kept;
        RenderSystem* found = engine->FindModule<RenderSystem>();
        if (found)
            current_ = found;
        return found;
    }

    // Every frame rasterised into an RGBA surface of that size by a software renderer; false when SDL
    // refuses.
    bool UseSurface(int width, int height);
    // Back to the inspectable draw list only (the default without a window): no pictures.
    void UseNull(int width, int height);
    // Headless runs: frames go to the null back-end, and a software surface of that size rasterises
    // only the frames whose picture is asked for; false when SDL refuses the surface.
    bool UseHeadless(int width, int height);
    RenderBackend& backend() { return *backend_; }

    int screenWidth() const { return backend_->outputWidth(); }
    int screenHeight() const { return backend_->outputHeight(); }

    // The last frame's draws, as the back-end received them; empty for a headless frame whose
    // picture was not asked for, unless the list is kept.
    const DrawList& drawList() const { return list_; }
    // False while the stage callbacks of a frame whose draw list is not built run: what they draw
    // then is dropped, so they need only keep their state current.
    bool recording() const { return recording_; }
    // Headless runs: builds every frame's draw list, for what inspects or measures the drawing.
    void SetKeepDrawList(bool keep) { keepList_ = keep; }
    // Renders a frame now (the frame loop does this in its render step).
    void Render();
    // Renders a frame now and rasterises it, headless too, so that render textures hold their pixels.
    void RenderPicture();
    // The same for one camera alone, into its target: no other camera, no overlay, so a picture of
    // the world (a level's thumbnail) costs only its own pass.
    void RenderPicture(Camera& camera);

    // One frame's picture: RGBA rows top to bottom.
    struct Picture {
        int64_t frame = 0;
        int width = 0;
        int height = 0;
        std::vector<Color32> pixels;
        // As an opaque PNG; false with `error` set when the file cannot be written.
        bool Save(const std::filesystem::path& file, std::string& error) const;
    };
    using PictureHandler = std::function<void(const Picture&)>;
    // Asks for the picture of frame `frame` (Time.frameCount): that frame is rasterised in its render
    // step, headless too, and `handler` gets the picture right after it. Several requests for one frame
    // share one rasterisation. False with one error when that frame's render step has run already or
    // the back-end keeps no pictures (UseNull); a request still open when the render system shuts down
    // is one error.
    bool RequestPicture(int64_t frame, PictureHandler handler);
    // Asks for the run's last frame, for SaveScreenshot: a headless run rasterises the frame in which
    // it is asked to quit and, when `lastFrame` is positive, frame `lastFrame` (the run's frame limit).
    void RequestLastPicture(int64_t lastFrame);
    // Writes the last frame as PNG; false with `error` set when there is no picture or the file cannot be
    // written. A headless run whose last frame was not rasterised (one stopped by a signal) draws the
    // state it stopped in.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    // Keeps every frame's pixels (windows lose them when presenting; headless runs rasterise every frame).
    void SetCapture(bool capture);

    // Called with each camera at the stage, in registration order (also on the null back-end).
    int AddCallback(RenderStage stage, std::function<void(Camera&)> callback);
    void RemoveCallback(int id);

    // The UI's passes: layout before the cameras, the screen-space canvases after them.
    void SetCanvasPasses(std::function<void()> layout, std::function<void(RenderContext&)> overlay);

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void AddDrawable(WorldDrawable* drawable);
    void RemoveDrawable(WorldDrawable* drawable);
    void AddVolume(Volume* volume);
    void RemoveVolume(Volume* volume);
    const std::vector<Volume*>& volumes() const { return volumes_; }

    // Commands closed during the frame, drawn when their camera reaches their stage.
    void Enqueue(DrawCommand&& command);

    // A world-space line for the next rendered frame of the main camera, drawn over the scene two
    // pixels wide and then dropped. No queued line, no draw.
    void QueueDebugLine(Vector3 from, Vector3 to, Color color);

private:
    // The frame loop's render step: renders, rasterising the frame when a picture of it is asked for.
    void RenderStep();
    // Fills the draw list; without `build`, runs only what drawing keeps current (the layout pass,
    // the stage callbacks) and leaves the list empty.
    // Every active camera, or only `only` (and then no overlay).
    void Draw(bool build = true, Camera* only = nullptr);
    // The callbacks of the stage for one camera.
    void RunCallbacks(Camera& camera, bool record);
    void Submit(bool picture);
    bool ReadPicture(Picture& out);
    void DeliverPictures(int64_t frame);
    void RenderCamera(Camera& camera);
    void PostProcess(Camera& camera, RenderContext& context);
    void DrawDebugLines(RenderContext& context);
    // Puts `drawables_` in the order just sorted, for the next frame's sort to find.
    void KeepDrawOrder();
    // Closes the holes that removed drawables left, keeping the order.
    void CloseDrawableHoles();
    void NumberDrawables(size_t from);

    Engine* engine_;
    static inline RenderSystem* current_ = nullptr;
    int slotId_ = 0;
    std::unique_ptr<RenderBackend> backend_;
    // Headless runs: rasterises the frames asked for while `backend_` takes them all.
    std::unique_ptr<RenderBackend> pictureSurface_;
    DrawList list_;

    struct PictureRequest {
        int64_t frame;
        PictureHandler handler;
    };
    std::vector<PictureRequest> requests_;
    bool keepLast_ = false;
    int64_t lastFrame_ = 0;
    bool capture_ = false;
    bool keepList_ = false;
    // The back-end captures for this frame's pictures only.
    bool captureOnce_ = false;
    // The last submitted frame was rasterised where ReadPicture looks.
    bool pictured_ = false;
    // The frame whose render step ran last.
    int64_t stepFrame_ = -1;

    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    // Kept in the order the last sort left them, so that a scene whose draw order holds from frame
    // to frame is found sorted and the sort is skipped.
    std::vector<WorldDrawable*> drawables_;
    bool drawableHoles_ = false;
    struct SortEntry {
        int layer;
        int order;
        float depth;
        int64_t id;
        WorldDrawable* drawable;
        // Where the drawable stands in `drawables_`.
        size_t slot;
    };
    std::vector<SortEntry> sorted_;
    std::vector<WorldDrawable*> reordered_;
    std::vector<char> drawn_;
    std::vector<Volume*> volumes_;
    std::vector<Volume*> volumeOrder_;

    struct Callback {
        int id;
        RenderStage stage;
        std::function<void(Camera&)> fn;
    };
    std::vector<Callback> callbacks_;
    int nextCallbackId_ = 1;
    std::vector<DrawCommand> pending_;
    struct DebugLine {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    std::vector<DebugLine> debugLines_;

    std::function<void()> layoutPass_;
    std::function<void(RenderContext&)> overlayPass_;
    bool rendered_ = false;
    bool recording_ = true;
};

} // namespace engine
