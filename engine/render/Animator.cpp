#include "engine/render/Animator.h"

#include <fmt/format.h>

namespace engine {

namespace {
template <class Map, class T>
T Read(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

// Parameters are set every frame by the presentation: a known name is assigned in place, so that
// only a new name makes a key.
template <class Map, class T>
void Write(Map& map, std::string_view name, T value) {
    auto it = map.find(name);
    if (it != map.end())
        it->second = value;
    else
        map.emplace(std::string(name), value);
}
} // namespace

std::string& AnimatorLog::Append() {
    if (slots_.empty()) {
        // Room for a call with a long parameter name and a float, so that entries keep the buffer they
        // are given from the first round on.
        constexpr size_t kEntryReserve = 63;
        slots_.resize(kCapacity);
        for (std::string& slot : slots_)
            slot.reserve(kEntryReserve);
    }
    size_t index = (head_ + size_) % kCapacity;
    if (size_ == kCapacity)
        head_ = (head_ + 1) % kCapacity;
    else
        ++size_;
    std::string& entry = slots_[index];
    entry.clear();
    return entry;
}

template <class... Args>
void Animator::Record(fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(log_.Append()), format, std::forward<Args>(args)...);
}

void Animator::Play(std::string_view stateName, int /*layer*/, float /*normalizedTime*/) {
    currentState_.assign(stateName);
    Record("Play {}", stateName);
}

void Animator::SetTrigger(std::string_view name) {
    Write(triggers_, name, true);
    Record("SetTrigger {}", name);
}

void Animator::ResetTrigger(std::string_view name) {
    Write(triggers_, name, false);
    Record("ResetTrigger {}", name);
}

bool Animator::GetTrigger(std::string_view name) const {
    return Read(triggers_, name, false);
}

void Animator::SetBool(std::string_view name, bool value) {
    Write(bools_, name, value);
    Record("SetBool {} {}", name, value);
}

bool Animator::GetBool(std::string_view name) const {
    return Read(bools_, name, false);
}

void Animator::SetFloat(std::string_view name, float value) {
    Write(floats_, name, value);
    Record("SetFloat {} {}", name, value);
}

float Animator::GetFloat(std::string_view name) const {
    return Read(floats_, name, 0.0f);
}

void Animator::SetInteger(std::string_view name, int value) {
    Write(ints_, name, value);
    Record("SetInteger {} {}", name, value);
}

int Animator::GetInteger(std::string_view name) const {
    return Read(ints_, name, 0);
}

int Animator::Count(std::string_view prefix) const {
    int count = 0;
    for (const std::string& entry : log_)
        if (std::string_view(entry).substr(0, prefix.size()) == prefix)
            ++count;
    return count;
}

} // namespace engine
