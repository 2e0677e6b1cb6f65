#include "engine/render/Animator.h"

#include <fmt/format.h>

namespace engine {

namespace {
template <class Map, class T>
T Read(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

void Animator::Record(std::string entry) {
    if (log_.size() == kLogCapacity)
        log_.pop_front();
    log_.push_back(std::move(entry));
}

void Animator::Play(std::string_view stateName, int /*layer*/, float /*normalizedTime*/) {
    currentState_ = std::string(stateName);
    Record(fmt::format("Play {}", stateName));
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.insert_or_assign(std::string(name), true);
    Record(fmt::format("SetTrigger {}", name));
}

void Animator::ResetTrigger(std::string_view name) {
    triggers_.insert_or_assign(std::string(name), false);
    Record(fmt::format("ResetTrigger {}", name));
}

bool Animator::GetTrigger(std::string_view name) const {
    return Read(triggers_, name, false);
}

void Animator::SetBool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
    Record(fmt::format("SetBool {} {}", name, value));
}

bool Animator::GetBool(std::string_view name) const {
    return Read(bools_, name, false);
}

void Animator::SetFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
    Record(fmt::format("SetFloat {} {}", name, value));
}

float Animator::GetFloat(std::string_view name) const {
    return Read(floats_, name, 0.0f);
}

void Animator::SetInteger(std::string_view name, int value) {
    ints_.insert_or_assign(std::string(name), value);
    Record(fmt::format("SetInteger {} {}", name, value));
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
