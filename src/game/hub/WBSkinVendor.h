#pragma once
// The skin vendor's own listener on the hub: it answers no event; the vendor's window and codes are
// `WBSkinVendorFlow`'s.

#include "engine/events/EventListener.h"

class WBSkinVendor : public engine::EventListener {
protected:
    const engine::ListenerTable& Listeners() const override;
};
