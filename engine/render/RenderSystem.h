#pragma once
// The engine's render step (frame slot Render): the canvas pass, each enabled camera in depth order
// (clear, renderers, stage callbacks, post-processing), then the screen-space canvases; and the
// back-end that rasterises the frame.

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

    static RenderSystem& Get() { return Engine::Current().GetModule<RenderSystem>(); }
    static RenderSystem* TryGet() {
        Engine* engine = Engine::TryCurrent();
        return engine ? engine->FindModule<RenderSystem>() : nullptr;
    }

    // Headless pictures: an RGBA surface of that size with a software renderer; false when SDL refuses.
    bool UseSurface(int width, int height);
    // Back to the inspectable draw list only (the default without a window).
    void UseNull(int width, int height);
    RenderBackend& backend() { return *backend_; }

    int screenWidth() const { return backend_->outputWidth(); }
    int screenHeight() const { return backend_->outputHeight(); }

    // The last frame's draws, as the back-end received them.
    const DrawList& drawList() const { return list_; }
    // Renders a frame now (the frame loop does this in its render step).
    void Render();

    // Writes the last frame as PNG; false with `error` set when there is no picture or the file cannot be
    // written.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    // Keeps every frame's pixels (windows lose them when presenting).
    void SetCapture(bool capture) { backend_->SetCapture(capture); }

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
    void RenderCamera(Camera& camera);
    void PostProcess(Camera& camera, RenderContext& context);
    void DrawDebugLines(RenderContext& context);
    // Puts `drawables_` in the order just sorted, for the next frame's sort to find.
    void KeepDrawOrder();

    Engine* engine_;
    int slotId_ = 0;
    std::unique_ptr<RenderBackend> backend_;
    DrawList list_;

    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    // Kept in the order the last sort left them, so that a scene whose draw order holds from frame
    // to frame is found sorted and the sort is skipped.
    std::vector<WorldDrawable*> drawables_;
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
};

} // namespace engine
