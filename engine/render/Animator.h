#pragma once
// A record-only animator: the state played last, the parameters set on it and a bounded log of the
// calls, in order. It has no clips and moves nothing; presentation code and tests read what was asked.

#include "engine/core/Component.h"

#include <fmt/format.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The last calls of an animator, oldest first. Presentation code sets parameters every frame, so the
// log is a ring whose entries keep their text buffers: once it has gone round, logging allocates
// nothing.
class AnimatorLog {
public:
    static constexpr size_t kCapacity = 256;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const AnimatorLog* log, size_t index) : log_(log), index_(index) {}
        reference operator*() const { return (*log_)[index_]; }
        pointer operator->() const { return &(*log_)[index_]; }
        reference operator[](difference_type n) const { return (*log_)[size_t(difference_type(index_) + n)]; }
        const_iterator& operator++() { return ++index_, *this; }
        const_iterator operator++(int) { return {log_, index_++}; }
        const_iterator& operator--() { return --index_, *this; }
        const_iterator operator--(int) { return {log_, index_--}; }
        const_iterator& operator+=(difference_type n) {
            return index_ = size_t(difference_type(index_) + n), *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.index_) - difference_type(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

    private:
        const AnimatorLog* log_ = nullptr;
        size_t index_ = 0;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::string& operator[](size_t index) const { return slots_[(head_ + index) % kCapacity]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    void clear() { head_ = size_ = 0; }

    // The entry to write next, emptied; the oldest one's buffer once the ring is full.
    std::string& Append();

private:
    std::vector<std::string> slots_;
    size_t head_ = 0;
    size_t size_ = 0;
};

class Animator final : public Behaviour {
public:
    static constexpr size_t kLogCapacity = AnimatorLog::kCapacity;

    // Playback rate; recorded only.
    float speed = 1;
    // The name of the state machine it plays (a skin's models share one); recorded only.
    std::string controller;

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    const std::string& currentState() const { return currentState_; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True while a trigger is set and not yet reset.
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The last calls, oldest first, as "Play Idle", "SetBool Grounded true", "SetTrigger Jump".
    const AnimatorLog& log() const { return log_; }
    // How many logged calls begin with the text.
    int Count(std::string_view prefix) const;
    void ClearLog() { log_.clear(); }

private:
    template <class... Args>
    void Record(fmt::format_string<Args...> format, Args&&... args);

    std::string currentState_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    AnimatorLog log_;
};

} // namespace engine
