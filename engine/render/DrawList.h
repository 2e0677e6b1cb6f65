#pragma once
// One frame's draws: screen-space triangles (pixels, origin bottom-left) batched per texture, grouped
// in passes (one per camera or canvas pass), with a record of what drew, for tests to inspect.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <span>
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

// A stretch of one frame's draws kept to be appended again in a later frame, when what it was drawn
// from has not changed: its vertices, their indices counted from its first vertex, the texture of
// each part, and the records of what drew.
struct DrawRun {
    struct Part {
        const Texture* texture = nullptr;
        uint32_t indexCount = 0;
    };
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;
    std::vector<DrawRecord> records;
    void Clear() {
        vertices.clear();
        indices.clear();
        parts.clear();
        records.clear();
        placed = {};
    }

    // Where the run was last appended: a list whose storage still holds it there from the frame
    // before, untouched since, takes it again without copying.
    struct Placement {
        uint64_t list = 0;
        uint64_t frame = 0;
        uint64_t rewinds = 0;
        size_t vertex = 0;
        size_t index = 0;
    };
    mutable Placement placed;
};

class DrawList {
public:
    // Where the list stands, to keep what is drawn after it as a run.
    struct Mark {
        size_t vertexCount = 0;
        size_t indexCount = 0;
        size_t batchCount = 0;
        size_t passCount = 0;
        size_t recordCount = 0;
    };
    Mark Here() const {
        return {vertexCount_, indexCount_, batches_.size(), passes_.size(), records_.size()};
    }
    // Keeps what was drawn since `mark` in `run` (reusing its storage); false, with `run` empty, when
    // a pass began since, which a run cannot repeat.
    bool KeepSince(const Mark& mark, DrawRun& run) const;
    // Appends the run's draws as if they were drawn again here.
    void Append(const DrawRun& run);

    DrawList();
    // A copy is another list: runs placed in one are copied into the other.
    DrawList(const DrawList& other);
    DrawList& operator=(const DrawList& other);

    // Keeps the storage, so that a warm frame allocates nothing.
    void Clear();

    void BeginPass(RenderTexture* target, bool clear, Color color, Rect pixelRect, int64_t cameraId);
    void Record(const char* kind, int64_t objectId);

    // Starts (or continues) a batch for the texture and returns the index of the next vertex.
    uint32_t Reserve(const Texture* texture, size_t vertexCount, size_t indexCount);
    void Vertex(Vector2 position, Color32 color, Vector2 uv = {0, 0}) {
        *AppendVertices(1) = {position, color, uv};
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        uint32_t* index = AppendIndices(3);
        index[0] = a, index[1] = b, index[2] = c;
    }
    // Bulk forms for shapes with many points: append that many entries for the caller to fill in;
    // the indices count towards the current batch.
    DrawVertex* AppendVertices(size_t count) {
        const size_t at = vertexCount_;
        vertexCount_ += count;
        if (vertexCount_ > vertices_.size())
            vertices_.resize(vertexCount_);
        return vertices_.data() + at;
    }
    uint32_t* AppendIndices(size_t count) {
        const size_t at = indexCount_;
        indexCount_ += count;
        if (indexCount_ > indices_.size())
            indices_.resize(indexCount_);
        batches_.back().indexCount += uint32_t(count);
        return indices_.data() + at;
    }
    // Two triangles a-b-c, a-c-d.
    void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color32 color, const Texture* texture = nullptr,
              Vector2 uvA = {0, 0}, Vector2 uvB = {1, 0}, Vector2 uvC = {1, 1}, Vector2 uvD = {0, 1});

    // Cuts every triangle appended since the mark (taken with Here) to the rect (in vertex space): the
    // parts outside are dropped, colours and texture coordinates interpolated along the cut. The mark
    // must lie in the current pass.
    void ClipSince(const Mark& mark, const Rect& clip);

    std::span<const DrawVertex> vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const uint32_t> indices() const { return {indices_.data(), indexCount_}; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<DrawPass>& passes() const { return passes_; }
    const std::vector<DrawRecord>& records() const { return records_; }
    int64_t currentCamera() const { return passes_.empty() ? 0 : passes_.back().cameraId; }

private:
    // The storage only grows: entries past the counts are left from earlier frames and never read, so
    // appending in a warm frame neither allocates nor initialises.
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    std::vector<DrawBatch> batches_;
    std::vector<DrawPass> passes_;
    std::vector<DrawRecord> records_;
    struct ClipTriangle {
        const Texture* texture;
        DrawVertex v[3];
    };
    std::vector<ClipTriangle> clipScratch_;
    // For runs appended again in place: which list this is, which frame (one per Clear), and how often
    // drawn entries were overwritten in place (a clip rewinds to its mark).
    uint64_t id_ = 0;
    uint64_t frame_ = 0;
    uint64_t rewinds_ = 0;
    static inline uint64_t lastId_ = 0;
};

} // namespace engine
