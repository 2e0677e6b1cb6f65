#pragma once
// The edge or corner of a cell rectangle that a resize acts on; a pair of edges is numbered by the
// digits of its two edges.

#include "engine/events/EventEnum.h"
#include "engine/math/VectorInt.h"

// clang-format off
#define GRID_RECT_EDGE_VALUES(X) \
    X(NONE, 0) X(TOP, 1) X(BOTTOM, 2) X(LEFT, 3) X(RIGHT, 4) X(TOP_BOTTOM, 12) X(TOP_LEFT, 13) \
    X(TOP_RIGHT, 14) X(BOTTOM_LEFT, 23) X(BOTTOM_RIGHT, 24)
// clang-format on
ENGINE_ENUM(GridRectEdge, GRID_RECT_EDGE_VALUES)

struct GridRectEdgeCheckData {
    engine::Vector2Int offset;
    GridRectEdge edge = GridRectEdge::NONE;

    GridRectEdgeCheckData() = default;
    GridRectEdgeCheckData(engine::Vector2Int offset, GridRectEdge edge) : offset(offset), edge(edge) {}
};

struct GridRectEdgeExt {
    // The edge across the rectangle; NONE and TOP_BOTTOM have none.
    static constexpr GridRectEdge GetOpposite(GridRectEdge edge) {
        switch (edge) {
        case GridRectEdge::TOP:
            return GridRectEdge::BOTTOM;
        case GridRectEdge::BOTTOM:
            return GridRectEdge::TOP;
        case GridRectEdge::LEFT:
            return GridRectEdge::RIGHT;
        case GridRectEdge::RIGHT:
            return GridRectEdge::LEFT;
        case GridRectEdge::TOP_LEFT:
            return GridRectEdge::BOTTOM_RIGHT;
        case GridRectEdge::BOTTOM_RIGHT:
            return GridRectEdge::TOP_LEFT;
        case GridRectEdge::TOP_RIGHT:
            return GridRectEdge::BOTTOM_LEFT;
        case GridRectEdge::BOTTOM_LEFT:
            return GridRectEdge::TOP_RIGHT;
        default:
            return GridRectEdge::NONE;
        }
    }
};
