#pragma once

// A routine's "I am running" flag. Waits inside a routine deliver window events and timer
// ticks, so the same routine can be entered again from inside itself; the flag makes the
// second entry return at once instead.
class BusyFlag {
public:
    bool isSet() const { return m_set; }
    explicit operator bool() const { return m_set; }

private:
    friend class BusyScope;
    bool m_set = false;
};

// Holds a BusyFlag for one scope. acquired() is false when the flag was already set: the
// caller returns without doing anything, and the flag stays with its first holder.
//     BusyScope busy(m_loading);
//     if (!busy.acquired()) return;
class BusyScope {
public:
    explicit BusyScope(BusyFlag& flag) : m_flag(flag), m_acquired(!flag.m_set) { m_flag.m_set = true; }
    ~BusyScope() {
        if (m_acquired) m_flag.m_set = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    bool acquired() const { return m_acquired; }

private:
    BusyFlag& m_flag;
    bool m_acquired;
};
