#pragma once

#include <mutex>

namespace zyn {

// The engine's recursive lock: the owning thread may lock it again.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex &) = delete;
    Mutex & operator=(const Mutex &) = delete;

    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }

    // Lets std::lock_guard and std::unique_lock hold it.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_Mutex;
};

// Holds a Mutex for the lifetime of a scope.
class MutexLock {
public:
    explicit MutexLock(Mutex & mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~MutexLock() { m_Mutex.Unlock(); }
    MutexLock(const MutexLock &) = delete;
    MutexLock & operator=(const MutexLock &) = delete;

private:
    Mutex & m_Mutex;
};

} // namespace zyn
