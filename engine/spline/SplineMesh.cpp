/*
 * Sweeps a ring of vertices along a path and joins neighbouring rings into a tube. Rebuild only
 * counts the request and marks the geometry stale; the first geometry read after it runs Build
 * through Built, and later reads reuse the result. Until the first Rebuild the mesh is empty, and
 * a changed setting shows only after another one.
 */
#include "engine/spline/SplineMesh.h"

#include "engine/math/Mathf.h"
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SplineMesh::SizeFactor(double percent) const {
    if (!(sizeKey.end > sizeKey.start) || percent < sizeKey.start || percent > sizeKey.end)
        return 1;
    const float blend = std::clamp(sizeKey.blend, 0.0f, 1.0f);
    // Size 3 at blend 0.5 gives 1 + 2 × 0.5 = 2.
    return 1 + (sizeKey.size - 1) * blend;
}

void SplineMesh::Rebuild() {
    ++rebuilds_;
    stale_ = true;
}

const SplineMesh& SplineMesh::Built() const {
    // Reading the geometry is what builds it; the mesh it gives is the one Rebuild asked for.
    if (stale_)
        const_cast<SplineMesh*>(this)->Build();
    return *this;
}

void SplineMesh::Build() {
    // Cleared ahead of the early returns, so a missing or zero-length path counts as built and
    // leaves the mesh empty.
    stale_ = false;
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    triangles_.clear();
    rings_ = 0;
    const Spline* path = spline.Get();
    if (!path)
        return;
    const float length = path->CalculateLength();
    if (length <= 0)
        return;
    const int around = std::max(sides, 3);
    // The seam repeats its first vertex so u runs 0..1 without wrapping back.
    const int ringSize = around + 1;
    path->SamplePercents(percents_);
    for (double percent : percents_) {
        const SplineSample sample = path->Evaluate(percent);
        const Vector3 centre = sample.position + sample.rotation * offset;
        const float radius = width * sample.size * SizeFactor(percent) * 0.5f;
        for (int k = 0; k < ringSize; ++k) {
            const float angle = 2 * Mathf::PI * float(k) / float(around);
            const Vector3 out = sample.rotation * Vector3(std::cos(angle), std::sin(angle), 0);
            vertices_.push_back(centre + out * radius);
            normals_.push_back(out);
            uvs_.push_back(
                {float(k) / float(around) * textureScale.x, float(percent) * length * textureScale.y});
            colors_.push_back(sample.color);
        }
        ++rings_;
    }
    for (int ring = 0; ring + 1 < rings_; ++ring) {
        for (int k = 0; k < around; ++k) {
            // With 8 sides a ring holds 9 vertices: the first quad is a=0, b=1, c=9, d=10, cut
            // into 0,9,1 and 1,9,10.
            const auto a = uint32_t(ring * ringSize + k), b = a + 1;
            const auto c = a + uint32_t(ringSize), d = c + 1;
            triangles_.insert(triangles_.end(), {a, c, b, b, c, d});
        }
    }
}

} // namespace engine
