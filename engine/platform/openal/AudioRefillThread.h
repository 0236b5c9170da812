#pragma once

#include "engine/platform/openal/AudioStreamFeed.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zyn::impl {

// The one thread that decodes ahead for every streamed player. It touches only the feeds'
// decoders and memory: never OpenAL, a resource stream or an engine object. It runs while
// somebody holds it and is joined when the last holder lets it go.
class AudioRefillThread {
public:
    static std::shared_ptr<AudioRefillThread> Acquire();

    ~AudioRefillThread();
    AudioRefillThread(const AudioRefillThread &) = delete;
    AudioRefillThread & operator=(const AudioRefillThread &) = delete;

    // The thread keeps the feed until the feed is cancelled.
    void AddFeed(std::shared_ptr<AudioStreamFeed> feed);
    // A player took chunks or cancelled its feed: there may be work.
    void Wake();

private:
    AudioRefillThread();
    void Run();
    // The feeds still wanted; cancelled ones are dropped.
    std::vector<std::shared_ptr<AudioStreamFeed>> CollectFeeds();

    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    std::vector<std::shared_ptr<AudioStreamFeed>> m_Feeds;
    bool m_Woken = false;
    bool m_Quit = false;
    std::thread m_Thread;
};

} // namespace zyn::impl
