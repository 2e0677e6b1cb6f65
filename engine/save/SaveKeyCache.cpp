#include "engine/save/SaveKeyCache.h"

#include "engine/core/StaticReset.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace engine::save {

namespace {

using KeyId = std::tuple<std::string, std::array<uint8_t, 16>, uint32_t>;

struct Slot {
    bool ready = false;
    SaveKey key;
};

struct Keys {
    // OpenSSL is started first so that its clean-up at exit runs after this object's destructor has
    // joined the workers: a worker still deriving, or still exiting, when OpenSSL cleans up would
    // use freed state or leave its thread's state behind.
    Keys() { OPENSSL_init_crypto(0, nullptr); }

    std::mutex mutex;
    std::condition_variable derived;
    std::map<KeyId, Slot> slots;
    // Per password, the fresh salt whose key PrepareNewKey started and no NewKey has taken yet.
    std::map<std::string, std::array<uint8_t, 16>> spares;
    int pending = 0;
    // Workers started and not yet done, their derivation begun or not: a worker that had not yet
    // reached its key when the others were done would otherwise start it after a wait for idleness,
    // after a Clear, or while the process exits.
    int workersRunning = 0;
    // Last, so that they are joined before the keys they fill are destroyed at exit.
    std::vector<std::future<void>> workers;
};

Keys& Shared() {
    static Keys keys;
    return keys;
}

void Wipe(SaveKey& key) {
    OPENSSL_cleanse(key.key.data(), key.key.size());
    if (!key.password.empty())
        OPENSSL_cleanse(key.password.data(), key.password.size());
}

const bool kReset = StaticReset::Register([] { SaveKeyCache::Clear(); });

// Static initialisation runs on the main thread, before any worker exists.
const std::thread::id kMainThread = std::this_thread::get_id();
std::atomic<int64_t> gLongestMainBlockNs{0};

// Notes how long the main thread was held, when it was held by a derivation.
class BlockWatch {
public:
    BlockWatch() : main_(std::this_thread::get_id() == kMainThread), start_(Now()) {}
    void Held() { held_ = main_; }
    ~BlockWatch() {
        if (!held_)
            return;
        const int64_t spent = Now() - start_;
        int64_t longest = gLongestMainBlockNs.load(std::memory_order_relaxed);
        while (spent > longest &&
               !gLongestMainBlockNs.compare_exchange_weak(longest, spent, std::memory_order_relaxed)) {
        }
    }

private:
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool main_;
    bool held_ = false;
    int64_t start_;
};

std::array<uint8_t, 16> FreshSalt() {
    std::array<uint8_t, 16> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a salt");
    return salt;
}

} // namespace

SaveKey SaveKeyCache::Get(const std::string& password, const std::array<uint8_t, 16>& salt,
                          uint32_t iterations) {
    (void)kReset;
    Keys& keys = Shared();
    KeyId id{password, salt, iterations};
    BlockWatch watch;
    std::unique_lock lock(keys.mutex);
    for (auto it = keys.slots.find(id); it != keys.slots.end(); it = keys.slots.find(id)) {
        if (it->second.ready)
            return it->second.key;
        watch.Held();
        keys.derived.wait(lock);
    }
    watch.Held();
    keys.slots.emplace(id, Slot{});
    ++keys.pending;
    lock.unlock();
    SaveKey key;
    try {
        key = SaveCipher::DeriveKey(password, salt, iterations);
    } catch (...) {
        lock.lock();
        keys.slots.erase(id);
        --keys.pending;
        keys.derived.notify_all();
        throw;
    }
    lock.lock();
    Slot& slot = keys.slots[id];
    slot.key = key;
    slot.ready = true;
    --keys.pending;
    keys.derived.notify_all();
    return key;
}

SaveKey SaveKeyCache::NewKey(const std::string& password) {
    Keys& keys = Shared();
    std::unique_lock lock(keys.mutex);
    if (auto spare = keys.spares.find(password); spare != keys.spares.end()) {
        // Taken once: no two files share a salt.
        const std::array<uint8_t, 16> salt = spare->second;
        keys.spares.erase(spare);
        lock.unlock();
        return Get(password, salt, SaveCipher::kIterations);
    }
    lock.unlock();
    return Get(password, FreshSalt(), SaveCipher::kIterations);
}

void SaveKeyCache::PrepareNewKey(const std::string& password) {
    Keys& keys = Shared();
    SaveKeyRequest request{password, {}, SaveCipher::kIterations};
    {
        std::lock_guard lock(keys.mutex);
        if (keys.spares.contains(password))
            return;
        try {
            request.salt = FreshSalt();
        } catch (const std::runtime_error&) {
            // NewKey makes its own salt and reports the failure.
            return;
        }
        keys.spares.emplace(password, request.salt);
    }
    DeriveAll(std::span<const SaveKeyRequest>(&request, 1));
}

std::chrono::nanoseconds SaveKeyCache::LongestMainThreadBlock() {
    return std::chrono::nanoseconds(gLongestMainBlockNs.load(std::memory_order_relaxed));
}

void SaveKeyCache::ResetLongestMainThreadBlock() {
    gLongestMainBlockNs.store(0, std::memory_order_relaxed);
}

void SaveKeyCache::DeriveAll(std::span<const SaveKeyRequest> requests) {
    Keys& keys = Shared();
    std::lock_guard lock(keys.mutex);
    std::erase_if(keys.workers, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    for (const SaveKeyRequest& request : requests) {
        if (keys.slots.contains(KeyId{request.password, request.salt, request.iterations}))
            continue;
        try {
            ++keys.workersRunning;
            keys.workers.push_back(std::async(std::launch::async, [request] {
                try {
                    Get(request.password, request.salt, request.iterations);
                } catch (const std::exception&) {
                    // The file's own open derives again and reports the failure with the file's name.
                }
                // The thread's OpenSSL state goes before the worker counts as done, so that none of
                // it is left to the thread's exit.
                OPENSSL_thread_stop();
                Keys& shared = Shared();
                std::lock_guard done(shared.mutex);
                --shared.workersRunning;
                shared.derived.notify_all();
            }));
        } catch (const std::system_error&) {
            // No thread to spare: the open derives the key itself.
            --keys.workersRunning;
        }
    }
}

bool SaveKeyCache::WaitIdle(std::chrono::milliseconds bound) {
    Keys& keys = Shared();
    std::unique_lock lock(keys.mutex);
    return keys.derived.wait_for(lock, bound, [&] { return keys.pending == 0 && keys.workersRunning == 0; });
}

void SaveKeyCache::Clear() {
    Keys& keys = Shared();
    std::lock_guard lock(keys.mutex);
    while (!keys.spares.empty()) {
        auto node = keys.spares.extract(keys.spares.begin());
        OPENSSL_cleanse(node.mapped().data(), node.mapped().size());
        if (!node.key().empty())
            OPENSSL_cleanse(node.key().data(), node.key().size());
    }
    for (auto it = keys.slots.begin(); it != keys.slots.end();) {
        // A derivation under way keeps its slot, so that its waiters are woken by it.
        if (!it->second.ready) {
            ++it;
            continue;
        }
        auto next = std::next(it);
        auto node = keys.slots.extract(it);
        Wipe(node.mapped().key);
        std::string& password = std::get<0>(node.key());
        if (!password.empty())
            OPENSSL_cleanse(password.data(), password.size());
        it = next;
    }
}

} // namespace engine::save
