/*
 * Runs one background thread that decodes ahead for every streamed player. Acquire hands out
 * shared ownership. A weak_ptr lets the thread be destroyed and joined when its last holder lets
 * it go, and a later Acquire starts a new one. Run takes a snapshot of the feeds that are not
 * cancelled and asks each to decode one chunk. It sleeps on the condition only after a pass that
 * decoded nothing. AddFeed and Wake set m_Woken under the mutex, so a wake that comes between a
 * pass and the wait is not lost.
 */
#include "engine/platform/openal/AudioRefillThread.h"

#include <algorithm>

namespace zyn::impl {

std::shared_ptr<AudioRefillThread> AudioRefillThread::Acquire()
{
    // Function-local statics are set up once. The mutex keeps two callers from both creating a
    // thread.
    static std::mutex s_Mutex;
    static std::weak_ptr<AudioRefillThread> s_Thread;
    std::lock_guard<std::mutex> lock(s_Mutex);
    std::shared_ptr<AudioRefillThread> thread = s_Thread.lock();
    if (!thread) {
        thread.reset(new AudioRefillThread);
        s_Thread = thread;
    }
    return thread;
}

// m_Thread is the last member declared, so the mutex, condition and flags exist before Run starts.
AudioRefillThread::AudioRefillThread() : m_Thread([this] { Run(); }) {}

AudioRefillThread::~AudioRefillThread()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the mutex so that the wait predicate in Run is sure to see it.
        m_Quit = true;
    }
    m_Condition.notify_one();
    // Join waits for the current decoding pass to finish.
    m_Thread.join();
}

void AudioRefillThread::AddFeed(std::shared_ptr<AudioStreamFeed> feed)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Feeds.push_back(std::move(feed));
        m_Woken = true;
    }
    m_Condition.notify_one();
}

void AudioRefillThread::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Woken = true;
    }
    m_Condition.notify_one();
}

std::vector<std::shared_ptr<AudioStreamFeed>> AudioRefillThread::CollectFeeds()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returns a copy so that decoding runs without the lock, and an AddFeed during a pass cannot
    // disturb the loop.
    m_Feeds.erase(std::remove_if(m_Feeds.begin(), m_Feeds.end(),
                                 [](const std::shared_ptr<AudioStreamFeed> & feed) { return feed->IsCancelled(); }),
                  m_Feeds.end());
    return m_Feeds;
}

void AudioRefillThread::Run()
{
    for (;;) {
        bool decoded = false;
        for (const std::shared_ptr<AudioStreamFeed> & feed : CollectFeeds()) {
            // The call comes first so that every feed is tried even after one has decoded.
            decoded = feed->DecodeAhead() || decoded;
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        // After a pass that decoded, the loop runs again without waiting, giving each feed one
        // chunk per pass until all are full.
        if (!decoded) {
            m_Condition.wait(lock, [this] { return m_Woken || m_Quit; });
        }
        m_Woken = false;
        // Quit is checked after every pass, whether or not that pass decoded.
        if (m_Quit) {
            return;
        }
    }
}

} // namespace zyn::impl
