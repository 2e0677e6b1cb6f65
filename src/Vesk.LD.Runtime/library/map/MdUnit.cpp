/*
 * Keeps a node's record, its object on the board and its picking box in step. SetData copies the
 * record's position to the object, while the position setters go through SetPosition and write
 * both. Awake has to run before the box can be sized, because it fills the collider reference.
 */
#include "Vesk.LD.Runtime/library/map/MdUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"

void MdUnit::Awake() {
    collider_ = gameObject()->GetComponent<engine::phys3d::BoxCollider>();
    if (!collider_)
        collider_ = gameObject()->AddComponent<engine::phys3d::BoxCollider>();
}

void MdUnit::SetData(std::shared_ptr<MdLevelData> node) {
    data_ = std::move(node);
    if (data_)
        transform()->SetPosition({data_->position.x, data_->position.y, 0.0f});
}

// The record takes only x and y; z lives on the object alone, and SetData puts it back to 0.
void MdUnit::SetPosition(engine::Vector3 position) {
    transform()->SetPosition(position);
    if (data_)
        data_->position = {position.x, position.y};
}

void MdUnit::SetPositionX(float x) {
    engine::Vector3 position = Position();
    position.x = x;
    SetPosition(position);
}

void MdUnit::SetPositionY(float y) {
    engine::Vector3 position = Position();
    position.y = y;
    SetPosition(position);
}

engine::Vector3 MdUnit::Position() const {
    return transform()->position();
}

void MdUnit::UpdateColliderSize(bool drawThumbnail) {
    engine::phys3d::BoxCollider* box = collider_.Get();
    if (!box)
        return;
    // Picked by what the board draws: blank, start and scene nodes stay discs among the thumbnails.
    const MdNodeType type = data_ ? data_->Type() : MdNodeType::Blank;
    // A missing node counts as blank and takes this first branch, so data_ is not null where
    // IsNoteNode is asked.
    if (!drawThumbnail || type == MdNodeType::Blank || type == MdNodeType::Start || type == MdNodeType::Scene)
        box->size = kDotSize;
    else if (data_->IsNoteNode())
        box->size = kNoteSize;
    else
        box->size = kExpandSize;
}

engine::Vector3 MdUnit::ColliderSize() const {
    const engine::phys3d::BoxCollider* box = collider_.Get();
    return box ? box->size : engine::Vector3();
}
