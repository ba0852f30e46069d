#pragma once
// A public field of a tweener that every step of its run reads: its curve, its callback's
// progress, whether it plays. It reads and is assigned as the plain value; every change
// also counts one tweener edit. A group run keeps a compact copy of that state for each of
// its tweeners and reads it again only after an edit, so that a step of thousands of
// tweeners reads a small array instead of every tweener.
#include <cstdint>
#include <utility>

namespace Zestworks {

// Changes to any tweener's stepped state (fields, latch, stops), and callbacks fired (which
// may change a curve's keys). Wraps after 2^32 edits; a run compares it for equality only.
class TweenerEdits {
public:
    static uint32_t Count() { return _count; }
    static void Note() { ++_count; }

private:
    static inline uint32_t _count = 0;
};

template <class T>
class StepField {
public:
    StepField() = default;
    StepField(T value) : _value(std::move(value)) {}
    StepField(const StepField&) = default;
    StepField& operator=(const StepField& o) { return *this = o._value; }
    StepField& operator=(T value) {
        _value = std::move(value);
        TweenerEdits::Note();
        return *this;
    }

    operator const T&() const { return _value; }
    const T& Value() const { return _value; }

    // For a shared pointer, what the pointer itself offers.
    auto get() const requires requires(const T& v) { v.get(); } { return _value.get(); }
    auto operator->() const requires requires(const T& v) { v.get(); } { return _value.get(); }
    decltype(auto) operator*() const requires requires(const T& v) { v.get(); } { return *_value; }
    explicit operator bool() const requires requires(const T& v) { v.get(); } { return static_cast<bool>(_value); }

    friend bool operator==(const StepField& f, const T& v) requires requires(const T& x) { x.get(); } {
        return f._value == v;
    }

private:
    T _value{};
};

}  // namespace Zestworks
