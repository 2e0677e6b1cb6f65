#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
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
    if (indices_.size() < indexCount_ + indexCount)
        indices_.resize((indexCount_ + indexCount) * 2);
    return uint32_t(vertexCount_);
}

bool DrawList::KeepSince(const Mark& mark, DrawRun& run) const {
    run.Clear();
    if (passes_.size() != mark.passCount || mark.passCount == 0)
        return false;
    run.vertices.assign(vertices_.begin() + long(mark.vertexCount), vertices_.begin() + long(vertexCount_));
    run.indices.resize(indexCount_ - mark.indexCount);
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
    return true;
}

void DrawList::Append(const DrawRun& run) {
    if (run.parts.empty())
        return;
    const uint32_t base = Reserve(run.parts.front().texture, run.vertices.size(), run.indices.size());
    std::copy(run.vertices.begin(), run.vertices.end(), AppendVertices(run.vertices.size()));
    const uint32_t* in = run.indices.data();
    for (size_t p = 0; p < run.parts.size(); ++p) {
        const DrawRun::Part& part = run.parts[p];
        if (p > 0)
            Reserve(part.texture, 0, 0);
        uint32_t* out = AppendIndices(part.indexCount);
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
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

} // namespace engine
