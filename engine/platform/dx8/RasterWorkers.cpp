/*
 * Spreads the numbered tasks of one job over the pool's threads and the caller. Run publishes the
 * task under the mutex and bumps the job counter; woken workers and the caller pull indices from a
 * shared atomic until they pass the count, and the last worker to finish signals Run through
 * m_Done.
 */
#include "engine/platform/dx8/RasterWorkers.h"

namespace zyn::impl::dx8 {

RasterWorkers::RasterWorkers(unsigned threads)
{
    for (unsigned i = 1; i < threads; ++i) {
        m_Threads.emplace_back([this] { Work(); });
    }
}

RasterWorkers::~RasterWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    for (std::thread & thread : m_Threads) {
        thread.join();
    }
}

void RasterWorkers::Run(int count, const std::function<void(int)> & task)
{
    // With no threads or a single task everything runs inline on the caller.
    if (m_Threads.empty() || count <= 1) {
        for (int i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pTask = &task;
        m_Count = count;
        m_Next.store(0);
        // Counts only the workers; the caller drains on its own before waiting.
        m_Busy = static_cast<unsigned>(m_Threads.size());
        ++m_Job;
    }
    m_Wake.notify_all();
    Drain();
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Busy == 0; });
    m_pTask = nullptr;
}

void RasterWorkers::Work()
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Comparing with the last job seen makes each worker join each job once, even after
            // spurious wakeups.
            m_Wake.wait(lock, [&] { return m_Stop || m_Job != seen; });
            if (m_Stop) {
                return;
            }
            seen = m_Job;
        }
        Drain();
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (--m_Busy == 0) {
            m_Done.notify_one();
        }
    }
}

void RasterWorkers::Drain()
{
    // fetch_add hands each index to exactly one thread; indices past the count end the loop.
    for (int i = m_Next.fetch_add(1); i < m_Count; i = m_Next.fetch_add(1)) {
        (*m_pTask)(i);
    }
}

} // namespace zyn::impl::dx8
