#pragma once
// One frame's draws: screen-space triangles (pixels, origin bottom-left) batched per texture, grouped
// in passes (one per camera or canvas pass), with a record of what drew, for tests to inspect.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;

struct DrawVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

struct DrawBatch {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawPass {
    RenderTexture* target = nullptr;
    bool clearColor = false;
    Color color;
    // In the target's pixels, origin bottom-left.
    Rect pixelRect;
    int64_t cameraId = 0;
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
};

// What drew, in order: `kind` is a static string ("SpriteRenderer", "clear", "callback", ...).
struct DrawRecord {
    const char* kind = "";
    int64_t objectId = 0;
    int64_t cameraId = 0;
};

class DrawList {
public:
    // Keeps the capacity, so that a warm frame allocates nothing.
    void Clear();

    void BeginPass(RenderTexture* target, bool clear, Color color, Rect pixelRect, int64_t cameraId);
    void Record(const char* kind, int64_t objectId);

    // Starts (or continues) a batch for the texture and returns the index of the next vertex.
    uint32_t Reserve(const Texture* texture, size_t vertexCount, size_t indexCount);
    void Vertex(Vector2 position, Color32 color, Vector2 uv = {0, 0}) {
        vertices_.push_back({position, color, uv});
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Two triangles a-b-c, a-c-d.
    void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color32 color, const Texture* texture = nullptr,
              Vector2 uvA = {0, 0}, Vector2 uvB = {1, 0}, Vector2 uvC = {1, 1}, Vector2 uvD = {0, 1});

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<DrawPass>& passes() const { return passes_; }
    const std::vector<DrawRecord>& records() const { return records_; }
    int64_t currentCamera() const { return passes_.empty() ? 0 : passes_.back().cameraId; }

private:
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawPass> passes_;
    std::vector<DrawRecord> records_;
};

} // namespace engine
