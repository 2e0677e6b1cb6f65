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

    const Vector3& GetOffset() const { return offset; }
    void SetOffset(Vector3 value) { offset = value; }

    // Empties the mesh when the spline has no length.
    void Rebuild();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    // u around the ring, v the distance along the path in world units, so a scrolled texture runs
    // at the same speed on every wire.
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int ringCount() const { return rings_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    int rings_ = 0;
};

} // namespace engine
