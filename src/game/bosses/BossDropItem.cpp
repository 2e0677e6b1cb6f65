#include "game/bosses/BossDropItem.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/PlayerZuri.h"

void BossDropItem::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (collected || other.removed() || !other.gameObject()->GetComponent<PlayerZuri>())
        return;
    collected = true;
    gameObject()->SetActive(false);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKeyExtra, dialogKey, true, true);
}
