/*
 * Holds one game service per engine and delivers the answers it promised for later frames. A
 * service passes a callback to Answer, the host queues it with the frame it is due, and a handler
 * in the UpdateTasks slot runs it from there. Get and Install reach the host through the current
 * engine, and Get fills an empty host with a LocalGameService.
 */
#include "engine/services/GameService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/LocalGameService.h"

#include <algorithm>

namespace engine::services {

namespace {

// Owns the engine's service and the answers it owes, delivered from one frame slot so that a service
// replaced inside an answer never has its queue walked after it is gone.
class GameServiceHost final : public EngineModule {
public:
    // The slot handler captures this, so the destructor has to remove it. The engine is remembered
    // so that the removal goes to the one the handler was added to, whichever is current by then.
    GameServiceHost() : engine_(&Engine::Current()) {
        slotId_ = engine_->AddSlotHandler(FrameSlot::UpdateTasks, [this] { Deliver(); });
    }
    ~GameServiceHost() override { engine_->RemoveSlotHandler(FrameSlot::UpdateTasks, slotId_); }

    // Answers still queued are dropped without running.
    void Shutdown() override {
        queue_.clear();
        service_.reset();
    }

    GameService* service() const { return service_.get(); }

    // The service must not be null, as it is dereferenced for the return value.
    GameService& Install(std::unique_ptr<GameService> service) {
        // The queue knows a service only by its address, which a later one could reuse, so the old
        // one's entries leave before it is destroyed.
        const GameService* old = service_.get();
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                    [old](const Owed& owed) { return owed.owner == old; }),
                     queue_.end());
        service_ = std::move(service);
        return *service_;
    }

    void Add(const GameService* owner, int frames, std::function<void()> answer) {
        // In frame 100, a delay of 0 or 1 is due in frame 101 and a delay of 3 in frame 103.
        queue_.push_back({owner, Time::frameCount() + std::max(frames, 1), std::move(answer)});
    }

private:
    struct Owed {
        const GameService* owner;
        int64_t dueFrame;
        std::function<void()> answer;
    };

    void Deliver() {
        if (queue_.empty())
            return;
        const int64_t frame = Time::frameCount();
        // Due answers move to a local list before any runs, because an answer may call Add or
        // Install and so change queue_ during the walk. The stable partition keeps them in the
        // order they were added, whatever their due frames.
        std::vector<Owed> due;
        auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                           [frame](const Owed& owed) { return owed.dueFrame > frame; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
        queue_.erase(split, queue_.end());
        for (Owed& owed : due) {
            // An earlier answer of this batch may have installed another service; what the old one
            // owed is then skipped.
            if (owed.owner != service_.get())
                continue;
            try {
                owed.answer();
            } catch (const std::exception& error) {
                Log::Error("Game service answer threw: {}", error.what());
            }
        }
    }

    Engine* engine_;
    int slotId_ = 0;
    std::unique_ptr<GameService> service_;
    std::vector<Owed> queue_;
};

} // namespace

std::string SignInStatusName(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::Canceled:
        return "Canceled";
    case SignInStatus::InternalError:
        return "InternalError";
    }
    return "SignInStatus(" + std::to_string(static_cast<int>(status)) + ")";
}

GameService& GameService::Get() {
    auto& host = Engine::Current().GetModule<GameServiceHost>();
    if (GameService* service = host.service())
        return *service;
    return host.Install(std::make_unique<LocalGameService>());
}

GameService& GameService::Install(std::unique_ptr<GameService> service) {
    return Engine::Current().GetModule<GameServiceHost>().Install(std::move(service));
}

void GameService::Answer(int frames, std::function<void()> answer) {
    Engine::Current().GetModule<GameServiceHost>().Add(this, frames, std::move(answer));
}

} // namespace engine::services
