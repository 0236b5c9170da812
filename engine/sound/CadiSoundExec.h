#pragma once

#include "engine/sound/CadiSoundEngine.h"

#include <string>
#include <utility>
#include <vector>

namespace zyn {

// Collects starts and stops of cues and runs them together, stops first, so that a change
// of music fades the old cue out and the new one in within one frame and a cue that should
// go on playing is not restarted. Starts never run are stopped when the batch goes.
class CadiSoundExec {
public:
    explicit CadiSoundExec(CadiSoundEngine & engine) : m_Engine(engine) {}
    ~CadiSoundExec();
    CadiSoundExec(const CadiSoundExec &) = delete;
    CadiSoundExec & operator=(const CadiSoundExec &) = delete;

    // Cancels queued stops of the event; a running cue of it that is not finishing only
    // takes the tag, otherwise a new cue is created and queued to start.
    void BatchStartSound(const std::string & event, const std::string & tag, bool fadeIn);
    void BatchStopSound(const std::string & event, bool fadeOut);
    void BatchStopSoundsWithTag(const std::string & tag, bool fadeOut);
    void BatchStopSoundsWithType(e_SoundType type, bool fadeOut);
    // Forgets everything queued and queues a stop of every running cue.
    void BatchStopAllSounds(bool fadeOut);

    void Run();

private:
    using Queue = std::vector<std::pair<RefCounterPtr<CadiSound>, bool>>;

    void BatchStop(const CadiSoundPredicate & predicate, bool fadeOut);
    static void RemoveCadiSounds(const CadiSoundPredicate & predicate, bool stopThem, Queue & queue);
    static void Append(const std::vector<RefCounterPtr<CadiSound>> & cues, bool fade, Queue & queue);

    CadiSoundEngine & m_Engine;
    Queue m_Starts;
    Queue m_Stops;
};

} // namespace zyn
