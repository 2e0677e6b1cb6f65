#pragma once
// A node's object on the map designer's board: it holds the node, stands at its position and carries
// the box the pointer picks it by, sized for the board's current look (thumbnails or dots).

#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine::phys3d {
class BoxCollider;
}

class MdUnit : public engine::Behaviour {
public:
    // The picking boxes: a level node drawn with its picture, a note, and any node drawn as a dot (every
    // node in dot mode; blank, start and scene nodes always).
    static constexpr engine::Vector3 kExpandSize{9.0f, 7.0f, 1.0f};
    static constexpr engine::Vector3 kNoteSize{9.0f, 5.0f, 1.0f};
    static constexpr engine::Vector3 kDotSize{1.2f, 1.2f, 1.0f};

    // Drawn as selected.
    bool isSelected = false;

    void Awake() override;

    // Binds the node and moves the object to its position.
    void SetData(std::shared_ptr<MdLevelData> node);
    const std::shared_ptr<MdLevelData>& Data() const { return data_; }
    MdLevelData* data() const { return data_.get(); }

    // These move the object and write the node's position.
    void SetPosition(engine::Vector3 position);
    void SetPositionX(float x);
    void SetPositionY(float y);
    engine::Vector3 Position() const;

    void SetPositionOffSet(engine::Vector3 offset) { SetPosition(Position() + offset); }

    void UpdateColliderSize(bool drawThumbnail);
    engine::Vector3 ColliderSize() const;

private:
    std::shared_ptr<MdLevelData> data_;
    engine::Ref<engine::phys3d::BoxCollider> collider_;
};
