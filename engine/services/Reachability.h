#pragma once
// Whether the device can reach the internet. This machine counts as online unless the run was
// started with `--offline`; tests switch it while the run goes on.

#include "engine/core/Engine.h"

namespace engine::services {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability final : public EngineModule {
public:
    static Reachability& Get() { return Engine::Current().GetModule<Reachability>(); }

    static NetworkReachability internetReachability() {
        return Get().offline_ ? NetworkReachability::NotReachable
                              : NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    static bool IsOnline() { return internetReachability() != NetworkReachability::NotReachable; }
    static void SetOffline(bool offline) { Get().offline_ = offline; }

private:
    bool offline_ = false;
};

} // namespace engine::services
