#pragma once
#include <atomic>

// A routine's "I am running" flag. Waits inside a routine deliver window events and timer
// ticks, so the same routine can be entered again from inside itself; the flag makes the
// second entry return at once instead. Taking it is one atomic step, so a routine that a
// worker thread runs and one that the interface thread starts see the same flag.
class BusyFlag {
public:
    BusyFlag() = default;
    // A copy carries the state it was taken in (the program-wide records are reset by
    // assigning a fresh value).
    BusyFlag(const BusyFlag& other) : m_set(other.isSet()) {}
    BusyFlag& operator=(const BusyFlag& other) {
        m_set.store(other.isSet());
        return *this;
    }

    bool isSet() const { return m_set.load(); }
    explicit operator bool() const { return isSet(); }

    // For work that ends on a later turn of the event loop (a routine handed to a worker,
    // whose result is applied afterwards): takes the flag when it is free, and the one who
    // took it gives it back with release().
    bool tryTake() { return !m_set.exchange(true); }
    void release() { m_set.store(false); }

private:
    friend class BusyScope;
    std::atomic<bool> m_set{false};
};

// Holds a BusyFlag for one scope. acquired() is false when the flag was already set: the
// caller returns without doing anything, and the flag stays with its first holder.
//     BusyScope busy(m_loading);
//     if (!busy.acquired()) return;
class BusyScope {
public:
    explicit BusyScope(BusyFlag& flag) : m_flag(flag), m_acquired(flag.tryTake()) {}
    ~BusyScope() {
        if (m_acquired) m_flag.release();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    bool acquired() const { return m_acquired; }

private:
    BusyFlag& m_flag;
    bool m_acquired;
};
