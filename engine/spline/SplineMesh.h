#pragma once
// Extrudes a tube along a spline: one ring of vertices per sample of the spline's length table,
// computed on the CPU so the geometry is known without a GPU.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Spline;

class SplineMesh : public Component {
public:
    Ref<Spline> spline;
    // In each sample's frame: x along its right, y along its normal, z along the path.
    Vector3 offset;
    // Ring diameter at a point of size 1.
    float width = 1;
    int sides = 8;

    // How many times the extruded segment repeats along the drawn length (the body's one channel);
    // the drawing marks the joins between repeats.
    int repeatCount = 1;
    // Multiplies every uv, so a segment's texture can be stretched over the repeats.
    Vector2 textureScale{1, 1};

    // One size key over a range of percents: samples inside it are `size` times as wide, blended in
    // by `blend` (0 leaves the path's sizes, 1 applies the key whole). An empty or inverted range
    // changes nothing.
    struct SizeKey {
        double start = 0;
        double end = 0;
        float size = 1;
        float blend = 0;
    };
    SizeKey sizeKey;

    const Vector3& GetOffset() const { return offset; }
    void SetOffset(Vector3 value) { offset = value; }
    void SetRepeatCount(int count) { repeatCount = count; }
    void SetTextureScale(Vector2 scale) { textureScale = scale; }
    // The size key's factor at a percent of the spline.
    float SizeFactor(double percent) const;

    // Asks for the mesh again from the spline and the settings as they are when it is next read: a
    // path changed every frame between reads (a tube drawn a tile a frame while the drawing comes
    // from the spline itself) then costs one build, not one per change. Empties the mesh when the
    // spline has no length.
    void Rebuild();
    // Rebuilds asked for since the component was made, so callers can hold a rebuild budget per frame.
    int64_t rebuildCount() const { return rebuilds_; }

    const std::vector<Vector3>& vertices() const { return Built().vertices_; }
    const std::vector<Vector3>& normals() const { return Built().normals_; }
    // u around the ring, v the distance along the path in world units, so a scrolled texture runs
    // at the same speed on every wire.
    const std::vector<Vector2>& uvs() const { return Built().uvs_; }
    const std::vector<Color>& colors() const { return Built().colors_; }
    const std::vector<uint32_t>& triangles() const { return Built().triangles_; }
    int ringCount() const { return Built().rings_; }

private:
    // The geometry, built first if a rebuild is pending.
    const SplineMesh& Built() const;
    void Build();

    bool stale_ = false;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    // The spline's sample percents, kept between rebuilds.
    std::vector<double> percents_;
    int rings_ = 0;
    int64_t rebuilds_ = 0;
};

} // namespace engine
