#pragma once
// The publisher's settings: the analytics source's settings and the scene to open after the
// publisher's start-up, and the component of the first scene that holds them.

#include "engine/core/Component.h"

#include <string>

struct SegmentAPIConfig {
    // The source tag sent as "eventSource".
    std::string eventSource = "zuri_desktop";
    std::string writeKey;
    // One event waiting is enough to deliver...
    int flushAt = 1;
    // ...and at the latest this many seconds after the last delivery.
    int flushInterval = 10;
};

struct DemoAppConfig {
    SegmentAPIConfig segmentApiConfig;
    std::string gameSceneName = "Game Launcher";
};

class DemoAppConfigHolder : public engine::Behaviour {
public:
    DemoAppConfig appConfig;
};
