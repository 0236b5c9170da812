/*
 * Holds two queues of cue and fade pairs, filled and edited by the batch methods against the
 * engine's running cues and emptied by Run, stops first. A queued start is a cue the engine
 * already lists as running, so cancelling it means stopping it.
 */
#include "engine/sound/CadiSoundExec.h"

#include <algorithm>

namespace zyn {

CadiSoundExec::~CadiSoundExec()
{
    for (const Queue::value_type & entry : m_Starts) {
        entry.first->Stop(false);
    }
}

void CadiSoundExec::RemoveCadiSounds(const CadiSoundPredicate & predicate, bool stopThem, Queue & queue)
{
    Queue removed;
    const auto kept = std::stable_partition(queue.begin(), queue.end(), [&](const Queue::value_type & entry) {
        return !predicate.Matches(*entry.first);
    });
    removed.assign(kept, queue.end());
    queue.erase(kept, queue.end());
    if (!stopThem) {
        return;
    }
    for (const Queue::value_type & entry : removed) {
        entry.first->Stop(false);
    }
}

void CadiSoundExec::Append(const std::vector<RefCounterPtr<CadiSound>> & cues, bool fade, Queue & queue)
{
    for (const RefCounterPtr<CadiSound> & cue : cues) {
        queue.emplace_back(cue, fade);
    }
}

void CadiSoundExec::BatchStartSound(const std::string & event, const std::string & tag, bool fadeIn)
{
    const CadiSoundPredicateForEvent predicate(event);
    // Example: stop then start of one event in the same batch cancels the stop, and the cue goes
    // on playing.
    RemoveCadiSounds(predicate, false, m_Stops);
    std::vector<RefCounterPtr<CadiSound>> running;
    // Cues fading out or finished do not count, so starting an event that is fading out queues a
    // new cue beside it.
    m_Engine.GetRunningSounds(predicate, false, running);
    for (const RefCounterPtr<CadiSound> & cue : running) {
        cue->SetTag(tag);
    }
    if (!running.empty()) {
        return;
    }
    RefCounterPtr<CadiSound> cue;
    if (m_Engine.CreateSound(event, cue)) {
        cue->SetTag(tag);
        m_Starts.emplace_back(cue, fadeIn);
    }
}

void CadiSoundExec::BatchStop(const CadiSoundPredicate & predicate, bool fadeOut)
{
    RemoveCadiSounds(predicate, true, m_Starts);
    std::vector<RefCounterPtr<CadiSound>> running;
    // Cues already fading out are left out, so a second stop cannot cut their fade short.
    m_Engine.GetRunningSounds(predicate, false, running);
    Append(running, fadeOut, m_Stops);
}

void CadiSoundExec::BatchStopSound(const std::string & event, bool fadeOut)
{
    BatchStop(CadiSoundPredicateForEvent(event), fadeOut);
}

void CadiSoundExec::BatchStopSoundsWithTag(const std::string & tag, bool fadeOut)
{
    BatchStop(CadiSoundPredicateWithTag(tag), fadeOut);
}

void CadiSoundExec::BatchStopSoundsWithType(e_SoundType type, bool fadeOut)
{
    BatchStop(CadiSoundPredicateWithType(type), fadeOut);
}

void CadiSoundExec::BatchStopAllSounds(bool fadeOut)
{
    // Queued starts are dropped without a stop, but they are in the engine's running list, so the
    // Append below queues their stop.
    m_Starts.clear();
    m_Stops.clear();
    Append(m_Engine.GetRunningSounds(), fadeOut, m_Stops);
}

void CadiSoundExec::Run()
{
    Queue stops;
    // Swapping first lets work queued during these Stop calls wait for the next Run without
    // disturbing this walk.
    stops.swap(m_Stops);
    for (const Queue::value_type & entry : stops) {
        entry.first->Stop(entry.second);
    }
    Queue starts;
    starts.swap(m_Starts);
    for (const Queue::value_type & entry : starts) {
        entry.first->Play(entry.second);
    }
}

} // namespace zyn
