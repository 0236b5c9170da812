#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zyn::impl::dx8 {

// A small pool that runs the numbered tasks of one job on its threads and the
// caller's. Which thread takes which task is left to chance: tasks must not
// depend on each other.
class RasterWorkers {
public:
    // threads counts the caller: 1 makes no thread of its own.
    explicit RasterWorkers(unsigned threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers &) = delete;
    RasterWorkers & operator=(const RasterWorkers &) = delete;

    unsigned GetThreadCount() const { return static_cast<unsigned>(m_Threads.size()) + 1; }
    // Calls task(0) .. task(count - 1) and returns when all have returned.
    void Run(int count, const std::function<void(int)> & task);

private:
    void Work();
    void Drain();

    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    const std::function<void(int)> * m_pTask = nullptr;
    int m_Count = 0;
    std::atomic<int> m_Next{0};
    unsigned m_Busy = 0;
    unsigned m_Job = 0;
    bool m_Stop = false;
};

} // namespace zyn::impl::dx8
