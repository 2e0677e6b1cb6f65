/*
 * Collects a frame's triangles in one vertex and one index buffer, divided into passes and, within
 * them, batches of one texture. Writers call Reserve, which opens a pass or batch where needed and
 * makes room, then append with indices counted from the base it returns. What was added since a
 * mark can be cut to a rectangle by ClipSince, or copied out by KeepSince and replayed by Append.
 * Buffer contents outlive Clear, and id_, frame_ and rewinds_ tell Append whether a run written in
 * the frame before is still there.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

DrawVertex Between(const DrawVertex& a, const DrawVertex& b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // Rounds to the nearest step: 10 to 20 at 0.26 gives 12.6, stored as 13 where a bare cast
        // would give 12. With t in 0..1 the result stays between x and y, so it fits the byte.
        return std::uint8_t(std::nearbyint(float(x) + (float(y) - float(x)) * t));
    };
    return {
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
         mix(a.color.a, b.color.a)},
        {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

// One Sutherland-Hodgman step: keeps the side where `inside` holds; `at` gives the crossing.
template <class Inside, class At>
int ClipEdge(const DrawVertex* in, int count, DrawVertex* out, Inside inside, At at) {
    // `in` and `out` must be different arrays. A triangle with one corner outside comes out with 4
    // corners, one with two outside with 3. A count of 0 skips the loop and gives 0.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % count];
        bool ina = inside(a), inb = inside(b);
        if (ina)
            out[n++] = a;
        // `at` is called only when the two ends lie on opposite sides, so the difference it
        // divides by is not zero.
        if (ina != inb)
            out[n++] = Between(a, b, at(a, b));
    }
    return n;
}

} // namespace

DrawList::DrawList() : id_(++lastId_) {}

// The copy takes an id_ of its own, because a run's placement refers to the buffers of one list; a
// run placed in the source is written anew here.
DrawList::DrawList(const DrawList& other)
    : vertices_(other.vertices_), indices_(other.indices_), vertexCount_(other.vertexCount_),
      indexCount_(other.indexCount_), batches_(other.batches_), passes_(other.passes_),
      records_(other.records_), id_(++lastId_), frame_(other.frame_), rewinds_(other.rewinds_) {}

DrawList& DrawList::operator=(const DrawList& other) {
    if (this == &other)
        return *this;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    vertexCount_ = other.vertexCount_;
    indexCount_ = other.indexCount_;
    batches_ = other.batches_;
    passes_ = other.passes_;
    records_ = other.records_;
    // Runs placed here before may not be where they were.
    id_ = ++lastId_;
    frame_ = other.frame_;
    rewinds_ = other.rewinds_;
    return *this;
}

void DrawList::Clear() {
    // Append accepts a placement only from the frame directly before, which this step defines. The
    // two buffers keep their size and contents; only the counts return to zero.
    ++frame_;
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_.clear();
    passes_.clear();
    records_.clear();
}

void DrawList::BeginPass(RenderTexture* target, bool clear, Color color, Rect pixelRect, int64_t cameraId) {
    DrawPass pass;
    pass.target = target;
    pass.clearColor = clear;
    pass.color = color;
    pass.pixelRect = pixelRect;
    pass.cameraId = cameraId;
    // The pass's batches are the batchCount entries from here on. They stay contiguous because
    // only the last pass receives batches.
    pass.firstBatch = uint32_t(batches_.size());
    passes_.push_back(pass);
}

void DrawList::Record(const char* kind, int64_t objectId) {
    records_.push_back({kind, objectId, currentCamera()});
}

uint32_t DrawList::Reserve(const Texture* texture, size_t vertexCount, size_t indexCount) {
    if (passes_.empty())
        BeginPass(nullptr, false, Color::clear(), Rect(), 0);
    DrawPass& pass = passes_.back();
    // The count is tested first: a new pass needs its own batch even if the last one has the same
    // texture, and batches_ may still be empty.
    if (pass.batchCount == 0 || batches_.back().texture != texture) {
        DrawBatch batch;
        batch.texture = texture;
        batch.firstIndex = uint32_t(indexCount_);
        batches_.push_back(batch);
        ++pass.batchCount;
    }
    // Grows ahead, so that a growing frame does not resize at every shape.
    if (vertices_.size() < vertexCount_ + vertexCount)
        vertices_.resize((vertexCount_ + vertexCount) * 2);
    // With 100 indices in use and 6 more wanted, a full buffer grows to 212. Growing may move the
    // buffer, so pointers taken before a Reserve must not be used after it.
    if (indices_.size() < indexCount_ + indexCount)
        indices_.resize((indexCount_ + indexCount) * 2);
    // The index of the next vertex to be written; the counts themselves do not advance here.
    return uint32_t(vertexCount_);
}

// Only the last pass is rewound, so no pass may begin between the mark and this call.
void DrawList::ClipSince(const Mark& mark, const Rect& clip) {
    if (indexCount_ <= mark.indexCount)
        return;
    clipScratch_.clear();
    for (const DrawBatch& batch : batches_) {
        // A batch already open at the mark gives only its later part: with firstIndex 0, 12
        // indices and the mark at 6, the last two triangles are taken. Copies are needed because
        // the pieces are written over the same slots.
        size_t begin = std::max<size_t>(batch.firstIndex, mark.indexCount);
        size_t end = size_t(batch.firstIndex) + batch.indexCount;
        for (size_t i = begin; i + 2 < end; i += 3)
            clipScratch_.push_back(
                {batch.texture,
                 {vertices_[indices_[i]], vertices_[indices_[i + 1]], vertices_[indices_[i + 2]]}});
    }
    // Drop what was appended since the mark; the clipped pieces go back through Reserve.
    ++rewinds_;
    // From here later writes may overwrite these slots, and the raised rewinds_ keeps Append from
    // taking a run there as still in place.
    vertexCount_ = mark.vertexCount;
    indexCount_ = mark.indexCount;
    DrawPass& pass = passes_.back();
    while (pass.batchCount > 0 && batches_.back().firstIndex >= mark.indexCount) {
        batches_.pop_back();
        --pass.batchCount;
    }
    // The batch left at the end may reach past the mark, so it is cut back to the indices it had
    // then.
    if (pass.batchCount > 0)
        batches_.back().indexCount = uint32_t(mark.indexCount - batches_.back().firstIndex);

    const float x0 = clip.xMin(), x1 = clip.xMax(), y0 = clip.yMin(), y1 = clip.yMax();
    for (const ClipTriangle& triangle : clipScratch_) {
        // Each cut adds at most one corner to a convex polygon, so four cuts turn 3 into at most
        // 7. The cuts alternate between the arrays and the result ends in `a`.
        DrawVertex a[9], b[9];
        int n = 3;
        std::copy(triangle.v, triangle.v + 3, a);
        n = ClipEdge(
            a, n, b, [&](const DrawVertex& v) { return v.position.x >= x0; },
            [&](const DrawVertex& p, const DrawVertex& q) {
                return (x0 - p.position.x) / (q.position.x - p.position.x);
            });
        n = ClipEdge(
            b, n, a, [&](const DrawVertex& v) { return v.position.x <= x1; },
            [&](const DrawVertex& p, const DrawVertex& q) {
                return (x1 - p.position.x) / (q.position.x - p.position.x);
            });
        n = ClipEdge(
            a, n, b, [&](const DrawVertex& v) { return v.position.y >= y0; },
            [&](const DrawVertex& p, const DrawVertex& q) {
                return (y0 - p.position.y) / (q.position.y - p.position.y);
            });
        n = ClipEdge(
            b, n, a, [&](const DrawVertex& v) { return v.position.y <= y1; },
            [&](const DrawVertex& p, const DrawVertex& q) {
                return (y1 - p.position.y) / (q.position.y - p.position.y);
            });
        if (n < 3)
            continue;
        uint32_t base = Reserve(triangle.texture, size_t(n), size_t(n - 2) * 3);
        for (int i = 0; i < n; ++i)
            *AppendVertices(1) = a[i];
        // A fan from corner 0 covers the piece because it is convex: 5 corners give (0,1,2),
        // (0,2,3) and (0,3,4), the 9 indices reserved.
        for (int i = 1; i + 1 < n; ++i)
            Triangle(base, base + uint32_t(i), base + uint32_t(i + 1));
    }
}

bool DrawList::KeepSince(const Mark& mark, DrawRun& run) const {
    run.Clear();
    // A run stores batches but no passes, so a pass begun since the mark cannot be kept; the run
    // is then left empty.
    if (passes_.size() != mark.passCount || mark.passCount == 0)
        return false;
    run.vertices.assign(vertices_.begin() + long(mark.vertexCount), vertices_.begin() + long(vertexCount_));
    run.indices.resize(indexCount_ - mark.indexCount);
    // Indices become relative to the run's first vertex: with the mark at 40, index 43 is stored
    // as 3. Triangles since the mark must therefore use only vertices added since it.
    for (size_t i = mark.indexCount; i < indexCount_; ++i)
        run.indices[i - mark.indexCount] = indices_[i] - uint32_t(mark.vertexCount);
    // The first part may continue the batch that was open at the mark.
    for (size_t b = mark.batchCount > 0 ? mark.batchCount - 1 : 0; b < batches_.size(); ++b) {
        const DrawBatch& batch = batches_[b];
        const size_t begin = std::max<size_t>(batch.firstIndex, mark.indexCount);
        const size_t end = size_t(batch.firstIndex) + batch.indexCount;
        if (end > begin)
            run.parts.push_back({batch.texture, uint32_t(end - begin)});
    }
    run.records.assign(records_.begin() + long(mark.recordCount), records_.end());
    return true;
}

void DrawList::Append(const DrawRun& run) {
    if (!run.records.empty()) {
        // Records take the camera current at the replay, not the one they were kept under.
        const int64_t camera = currentCamera();
        for (const DrawRecord& record : run.records)
            records_.push_back({record.kind, record.objectId, camera});
    }
    if (run.parts.empty())
        return;
    // Reserves room for the whole run at once, so the buffers do not move while the parts are
    // written.
    const uint32_t base = Reserve(run.parts.front().texture, run.vertices.size(), run.indices.size());
    // The frame before wrote the run at this very place and nothing has overwritten it since: writes
    // only move forward between rewinds, so both frames wrote below it until here.
    DrawRun::Placement& placed = run.placed;
    const bool inPlace = placed.list == id_ && placed.frame + 1 == frame_ && placed.rewinds == rewinds_ &&
                         placed.vertex == vertexCount_ && placed.index == indexCount_;
    // Updated even when the copy is skipped, so that the next frame compares with this one.
    placed = {id_, frame_, rewinds_, vertexCount_, indexCount_};
    DrawVertex* vertices = AppendVertices(run.vertices.size());
    if (!inPlace)
        std::copy(run.vertices.begin(), run.vertices.end(), vertices);
    const uint32_t* in = run.indices.data();
    for (size_t p = 0; p < run.parts.size(); ++p) {
        const DrawRun::Part& part = run.parts[p];
        // Needs no room, only a batch for the part's texture; the first part's batch came from the
        // Reserve above.
        if (p > 0)
            Reserve(part.texture, 0, 0);
        uint32_t* out = AppendIndices(part.indexCount);
        if (!inPlace)
            for (uint32_t i = 0; i < part.indexCount; ++i)
                out[i] = in[i] + base;
        in += part.indexCount;
    }
}

void DrawList::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color32 color, const Texture* texture,
                    Vector2 uvA, Vector2 uvB, Vector2 uvC, Vector2 uvD) {
    uint32_t base = Reserve(texture, 4, 6);
    Vertex(a, color, uvA);
    Vertex(b, color, uvB);
    Vertex(c, color, uvC);
    Vertex(d, color, uvD);
    // The corners must go round the quad in order, as both triangles share the diagonal from a to
    // c.
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

} // namespace engine
