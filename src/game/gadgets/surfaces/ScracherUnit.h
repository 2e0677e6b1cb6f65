#pragma once
// The level unit of a scratching strip that the cat's wall climb grips (its collider is tagged
// "Scracher"): a column from the bottom when taller than wide, else a row from the left, of one piece
// per cell — a head, bodies and the mirrored head at the far end. Pieces beyond the length are
// hidden, not destroyed, so growing it again reuses them.

#include "Vesk.LD.Runtime/model/Unit.h"

#include <memory>
#include <vector>

class Scracher;
class UnitVisualRotation;
namespace engine {
struct Template;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class ScracherUnit : public Unit {
public:
    static constexpr const char* FLIP_SIDE = "flip side";
    static constexpr const char* TAG = "Scracher";
    static constexpr const char* kPiecePath = "Units/Scracher Piece";

    std::shared_ptr<engine::Template> pieceTemplate;
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider2D;
    engine::Ref<UnitVisualRotation> visualRotation;
    std::vector<engine::Ref<Scracher>> scrachers;

    void UpdateVisual() override;
    void SetVisualSize(const GridRect& rectangle);
    engine::Vector3 GetScale() const;
    void SetTileCount(int n);
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    Unit* CloneUnit() override;

    static void RegisterTemplate();
};
