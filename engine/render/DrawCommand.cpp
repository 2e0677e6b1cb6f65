/*
 * Records shapes as plain data and replays them later through a Tessellator. The shape methods go
 * through Add, which copies the command's public state into the primitive, so a change of colour
 * or matrix affects only shapes added after it. Close moves the command to the RenderSystem, Draw
 * replays its primitives in order, and Recycle hands the list to a static pool from which the
 * constructor takes one. That pool is shared by all commands and used without a lock, so they
 * belong on one thread.
 */
#include "engine/render/DrawCommand.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/text/TextDrawing.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

namespace {
// Enough for every drawer of a busy scene and its cameras; more are let go.
constexpr size_t kPooledLists = 64;

// A command takes whichever list the pool gives; one that outgrows it trades it for a pooled list
// holding more primitives before growing its own, so that a drawer whose list is long every frame (a
// trail, a map's titles) finds the primitives and text buffers it made once instead of making them
// again. Swapping element by element keeps every buffer of both lists.
template <class List>
void TradeForLargerList(std::vector<List>& pool, List& mine, size_t used) {
    // Only a list longer than `used` qualifies, because it has a ready primitive at index `used`.
    // With 4 in use and pooled sizes 3, 9 and 6, the list of 9 is taken.
    auto larger = pool.end();
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (it->size() > used && (larger == pool.end() || it->size() > larger->size()))
            larger = it;
    if (larger == pool.end())
        return;
    for (size_t i = 0; i < used; ++i)
        std::swap((*larger)[i], mine[i]);
    // Exchanges the storage of the two vectors, so the shorter list takes the longer one's slot
    // and the pool's length stays the same.
    std::swap(*larger, mine);
}
} // namespace

std::vector<std::vector<DrawCommand::Primitive>>& DrawCommand::Pool() {
    static std::vector<std::vector<Primitive>> pool;
    return pool;
}

DrawCommand::DrawCommand(Camera* camera, RenderStage stage) : camera_(camera), stage_(stage) {
    auto& pool = Pool();
    if (!pool.empty()) {
        // The list arrives with its old primitives and its full size. As used_ starts at 0, they
        // all count as free slots.
        primitives_ = std::move(pool.back());
        pool.pop_back();
    }
}

void DrawCommand::Recycle() {
    auto& pool = Pool();
    // A list without storage, as after a move, would only take up a place in the pool.
    if (primitives_.capacity() == 0)
        return;
    // The primitives stay for their text buffers; the textures go now.
    for (size_t i = 0; i < used_; ++i)
        primitives_[i].texture.reset();
    // Must follow the loop above, which needs the old count to find the textures.
    used_ = 0;
    if (pool.size() < kPooledLists) {
        pool.push_back(std::move(primitives_));
    } else {
        // A full pool lets its smallest list go, so that the capacity a long drawer grew stays.
        auto smallest = std::min_element(pool.begin(), pool.end(),
                                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
        if (smallest->size() < primitives_.size())
            *smallest = std::move(primitives_);
    }
    // Whichever branch ran, the command ends with an empty list that matches used_ at 0.
    primitives_ = {};
}

DrawCommand::~DrawCommand() {
    // Submits a command that goes out of scope still open; after Close or a move, open_ is false
    // and this does nothing.
    Close();
}

DrawCommand::DrawCommand(DrawCommand&& other) noexcept
    : matrix(other.matrix), color(other.color), lineGeometry(other.lineGeometry),
      thicknessSpace(other.thicknessSpace), thickness(other.thickness), dash(other.dash),
      camera_(std::move(other.camera_)), stage_(other.stage_), primitives_(std::move(other.primitives_)),
      used_(other.used_), open_(other.open_) {
    // The list has moved away, so the count must drop with it, and a source left open would go
    // through Close again when destroyed.
    other.used_ = 0;
    other.open_ = false;
}

DrawCommand& DrawCommand::operator=(DrawCommand&& other) noexcept {
    // Without this test, assigning a command to itself would end with used_ at 0 and open_ false,
    // and its shapes would never be submitted.
    if (this != &other) {
        matrix = other.matrix;
        color = other.color;
        lineGeometry = other.lineGeometry;
        thicknessSpace = other.thicknessSpace;
        thickness = other.thickness;
        dash = other.dash;
        camera_ = std::move(other.camera_);
        stage_ = other.stage_;
        primitives_ = std::move(other.primitives_);
        used_ = other.used_;
        open_ = other.open_;
        other.used_ = 0;
        other.open_ = false;
    }
    return *this;
}

void DrawCommand::Close() {
    if (!open_)
        return;
    // Cleared before the command is handed on, so that the destructor after an explicit Close does
    // not submit twice.
    open_ = false;
    RenderSystem* system = RenderSystem::TryGet();
    // A command that draws nothing hands its pooled list straight back: let go, the capacity that
    // another drawer grew would be allocated again the next frame.
    if (!system || used_ == 0 || !camera_) {
        Recycle();
        return;
    }
    // The shapes travel in a command already marked closed, so neither this local nor a command
    // moved from it submits them again when destroyed.
    DrawCommand closed(std::move(*this));
    closed.open_ = false;
    system->Enqueue(std::move(closed));
}

// Slots left from earlier commands are used up before the list grows. The returned reference holds
// only until the next Add, which may move the list.
DrawCommand::Primitive& DrawCommand::Add(Kind kind, Vector3 a) {
    if (used_ == primitives_.size()) {
        // A trade is tried only when emplace_back would have to reallocate. With 8 of 8 slots
        // used, a pooled list of 20 makes slots 8 to 19 ready; if no list qualifies, the size is
        // unchanged and the second test adds a primitive.
        if (primitives_.size() == primitives_.capacity())
            TradeForLargerList(Pool(), primitives_, used_);
        if (used_ == primitives_.size())
            primitives_.emplace_back();
    }
    Primitive& p = primitives_[used_++];
    // The slot may hold an earlier command's shape, so each field is overwritten, including those
    // the calling method does not set.
    p.kind = kind;
    p.matrix = matrix;
    p.color = color;
    p.geometry = lineGeometry;
    p.space = thicknessSpace;
    p.thickness = thickness;
    p.dash = dash;
    p.a = a;
    p.b = {};
    p.p0 = p.p1 = p.p2 = p.p3 = 0;
    p.text.clear();
    p.texture.reset();
    return p;
}

void DrawCommand::Line(Vector3 start, Vector3 end) {
    Add(Kind::Line, start).b = end;
}
void DrawCommand::Rectangle(Vector3 center, float width, float height, float cornerRadius) {
    auto& p = Add(Kind::Rectangle, center);
    p.p0 = width;
    p.p1 = height;
    p.p2 = cornerRadius;
}
void DrawCommand::RectangleBorder(Vector3 center, float width, float height, float cornerRadius) {
    auto& p = Add(Kind::RectangleBorder, center);
    p.p0 = width;
    p.p1 = height;
    p.p2 = cornerRadius;
}
void DrawCommand::Disc(Vector3 center, float radius) {
    Add(Kind::Disc, center).p0 = radius;
}
void DrawCommand::Ring(Vector3 center, float radius) {
    Add(Kind::Ring, center).p0 = radius;
}
void DrawCommand::Arc(Vector3 center, float radius, float angleStart, float angleEnd) {
    auto& p = Add(Kind::Arc, center);
    p.p0 = radius;
    p.p1 = angleStart;
    p.p2 = angleEnd;
}
void DrawCommand::Pie(Vector3 center, float radius, float angleStart, float angleEnd) {
    auto& p = Add(Kind::Pie, center);
    p.p0 = radius;
    p.p1 = angleStart;
    p.p2 = angleEnd;
}
void DrawCommand::Text(Vector3 position, std::string_view text, float fontSize) {
    auto& p = Add(Kind::Text, position);
    p.p0 = fontSize;
    // Copies the characters into the slot's own string, so the caller's view need not outlive this
    // call.
    p.text.assign(text);
}

void DrawCommand::Text(Vector3 position, std::string_view text, float fontSize, Vector2 box, Vector2 pivot) {
    auto& p = Add(Kind::BoxText, position);
    p.p0 = fontSize;
    p.p1 = box.x;
    p.p2 = box.y;
    // The pivot travels in b, since the font size and box already take p0 to p2.
    p.b = {pivot.x, pivot.y, 0};
    p.text.assign(text);
}

void DrawCommand::Texture(Vector3 center, std::shared_ptr<const engine::Texture> texture, float longestSide) {
    // Draw dereferences the texture and divides by its longer side, so a null or empty one must
    // not become a primitive.
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return;
    auto& p = Add(Kind::Texture, center);
    p.p0 = longestSide;
    p.texture = std::move(texture);
}

void DrawCommand::Draw(RenderContext& context) {
    constexpr float kFull = 6.2831853f;
    context.list->Record("DrawCommand", 0);
    const Camera* cam = context.camera;
    for (size_t i = 0; i < used_; ++i) {
        const Primitive& p = primitives_[i];
        glm::mat4 local = p.matrix;
        Vector3 origin = p.a;
        // The other shapes are built around a local zero and need moving to p.a. A line passes
        // both end points itself, so translating by its start would count that start twice.
        if (p.kind == Kind::Line) {
            origin = Vector3::zero();
        }
        glm::mat4 place = glm::translate(local, origin.ToGlm());
        if (p.geometry == LineGeometry::Billboard && cam) {
            // Billboards face the camera: keep the placed origin, take the camera's rotation.
            glm::vec4 world = place * glm::vec4(0, 0, 0, 1);
            // Only the position survives from the matrix; its rotation and scale are dropped. A
            // matrix that moves by (2,0,0) with a centre at (1,0,0) puts the shape at (3,0,0). For
            // a line, the end points become offsets along the camera's axes.
            place = glm::translate(glm::mat4(1.0f), glm::vec3(world)) *
                    glm::mat4_cast(cam->transform()->rotation().ToGlm());
        }
        Tessellator shapes(context, place);
        shapes.SetColor(p.color);
        // Needs the tessellator built first, as the pixel size comes from it: 3 pixels at 0.01
        // units each give 0.03.
        float t = p.space == ThicknessSpace::Pixels ? p.thickness * shapes.UnitsPerPixel() : p.thickness;
        switch (p.kind) {
        case Kind::Line:
            shapes.Line(p.a, p.b, t, p.dash);
            break;
        case Kind::Rectangle:
            shapes.RoundedRect({0, 0}, p.p0, p.p1, p.p2, 0, p.color, p.color);
            break;
        case Kind::RectangleBorder:
            shapes.RoundedRect({0, 0}, p.p0, p.p1, p.p2, t, p.color, p.color);
            break;
        case Kind::Disc:
            shapes.Pie({0, 0}, p.p0, 0, kFull);
            break;
        case Kind::Ring:
            shapes.Band({0, 0}, p.p0 - t * 0.5f, p.p0 + t * 0.5f, 0, kFull, p.dash);
            break;
        case Kind::Arc:
            shapes.Band({0, 0}, p.p0 - t * 0.5f, p.p0 + t * 0.5f, p.p1, p.p2, p.dash);
            break;
        case Kind::Pie:
            shapes.Pie({0, 0}, p.p0, p.p1, p.p2);
            break;
        case Kind::Text:
            TextDrawing::DrawPlain(context, place, p.text, p.p0, p.color);
            break;
        case Kind::BoxText:
            TextDrawing::DrawBoxed(context, place, p.text, p.p0, {p.p1, p.p2}, {p.b.x, p.b.y}, p.color);
            break;
        case Kind::Texture: {
            const float w = float(p.texture->width());
            const float h = float(p.texture->height());
            // A 200 by 100 texture with a longest side of 2 gets scale 0.01 and half extents of 1
            // and 0.5, so the proportions are kept.
            const float scale = p.p0 / std::max(w, h);
            const Vector2 half{w * scale * 0.5f, h * scale * 0.5f};
            // The v coordinate runs from 1 at the bottom corner to 0 at the top one.
            shapes.TexturedQuad({-half.x, -half.y}, {half.x, half.y}, p.texture.get(), {0, 1}, {1, 0});
            break;
        }
        }
    }
}

} // namespace engine
