/*
 * Keeps one frame-sorted vector of key frames per kind for a timeline object and applies them at
 * the current frame. Inserting, removing, setting the frame and a key frame's reported value
 * change all end in Animate. Animate picks the surrounding pair in each track, lets one key frame
 * set the object's values, then calls OnAnimationFrame. The animation registers as a sink of each
 * key frame it inserts or clones and unregisters on removal and in ClearTracks, which the
 * destructor calls.
 */
#include "engine/animation/TimelineObjectAnimation.h"

#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"

#include <algorithm>

namespace zyn {

namespace {

// Comparator for upper_bound (value first); it orders by frame alone, so equal frames keep their
// insertion order.
bool FrameBefore(float frame, const RefCounterPtr<KeyFrame> & keyFrame)
{
    return frame < keyFrame->GetFrame();
}

// Comparator for lower_bound (element first), finding the first key frame at or after a frame.
bool KeyFrameBefore(const RefCounterPtr<KeyFrame> & keyFrame, float frame)
{
    return keyFrame->GetFrame() < frame;
}

} // namespace

TimelineObjectAnimation::TimelineObjectAnimation(e_ValueTerm term, TimelineObject & object)
    : m_ValueTerm(term), m_pObject(&object)
{
    std::vector<e_KeyFrameType> kinds;
    object.GetSupportedKeyFrameTypes(kinds);
    std::vector<RefCounterPtr<KeyFrame>> defaults;
    for (e_KeyFrameType kind : kinds) {
        // Create may yield null for a kind, and such kinds add no defaults; the prototype serves
        // only to produce the object's defaults.
        if (RefCounterPtr<KeyFrame> prototype = KeyFrame::Create(kind, 0.0f)) {
            prototype->CreateDefaultKeyFrames(object, defaults);
        }
    }
    InsertKeyFrames(defaults);
}

TimelineObjectAnimation::TimelineObjectAnimation(e_ValueTerm term, TimelineObject & object, const XmlNode & node)
    : m_ValueTerm(term), m_pObject(&object)
{
    for (RefCounterPtr<XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "KeyFrame") {
            continue;
        }
        // A key frame is read whole or left out, so that the track holds only whole ones.
        RefCounterPtr<KeyFrame> keyFrame;
        try {
            keyFrame = KeyFrame::Create(*child);
        } catch (const Exception & error) {
            DataMistakes::Report(child->Where() + ": a KeyFrame of " + object.GetPersistId() +
                                 " does not read and is left out: " + error.what());
            continue;
        }
        // InsertKeyFrame re-applies the tracks after each key frame that reads.
        InsertKeyFrame(*keyFrame);
    }
}

TimelineObjectAnimation::~TimelineObjectAnimation()
{
    ClearTracks();
}

const TimelineObjectAnimation::Track & TimelineObjectAnimation::GetKeyFrames(e_KeyFrameType type) const
{
    // at throws for a kind index outside the array instead of reading past it.
    return m_Tracks.at(static_cast<std::size_t>(type));
}

void TimelineObjectAnimation::InsertKeyFrames(const std::vector<RefCounterPtr<KeyFrame>> & keyFrames)
{
    for (const RefCounterPtr<KeyFrame> & keyFrame : keyFrames) {
        Insert(*keyFrame);
    }
    Animate();
}

void TimelineObjectAnimation::InsertKeyFrame(KeyFrame & keyFrame)
{
    Insert(keyFrame);
    Animate();
}

bool TimelineObjectAnimation::Insert(KeyFrame & keyFrame)
{
    if (!m_pObject->SupportsKeyFrameType(keyFrame.GetType())) {
        return false;
    }
    Track & track = TrackOf(keyFrame.GetType());
    // upper_bound places the key frame after equal frames: inserting at 10 into [0, 10, 20] gives
    // [0, 10, new 10, 20].
    track.insert(std::upper_bound(track.begin(), track.end(), keyFrame.GetFrame(), FrameBefore), &keyFrame);
    // Registered so that later value changes of the key frame re-apply the tracks.
    keyFrame.AddSink(*this);
    return true;
}

void TimelineObjectAnimation::RemoveKeyFrame(KeyFrame & keyFrame)
{
    keyFrame.RemoveSink(*this);
    Track & track = TrackOf(keyFrame.GetType());
    const float frame = keyFrame.GetFrame();
    // Only the run of key frames at this frame is searched; the sink is dropped even when none
    // matches.
    for (auto it = std::lower_bound(track.begin(), track.end(), frame, KeyFrameBefore);
         it != track.end() && (*it)->GetFrame() == frame; ++it) {
        if (it->Get() == &keyFrame) {
            track.erase(it);
            break;
        }
    }
    Animate();
}

KeyFrame * TimelineObjectAnimation::FindKeyFrame(e_KeyFrameType type, float frame) const
{
    const Track & track = GetKeyFrames(type);
    const auto found = std::lower_bound(track.begin(), track.end(), frame, KeyFrameBefore);
    // Equal frames sort in insertion order, so this is the earliest inserted at that frame.
    return found != track.end() && (*found)->GetFrame() == frame ? found->Get() : nullptr;
}

bool TimelineObjectAnimation::IsZeroKeyFrame(KeyFrame & keyFrame) const
{
    const Track & track = GetKeyFrames(keyFrame.GetType());
    // A key frame is the zero key frame only when it is its track's front and its kind asks for
    // one.
    return keyFrame.IsZeroKeyFrameNeeded() && !track.empty() && track.front().Get() == &keyFrame;
}

void TimelineObjectAnimation::SetFrame(float frame)
{
    m_Frame = frame;
    Animate();
}

RefCounterPtr<TimelineObjectAnimation> TimelineObjectAnimation::Clone(TimelineObject & other) const
{
    RefCounterPtr<TimelineObjectAnimation> copy = new TimelineObjectAnimation(m_ValueTerm, other);
    // Drops the defaults the constructor inserted, along with their sink registrations, so only
    // the copies remain.
    copy->ClearTracks();
    for (std::size_t kind = 0; kind < m_Tracks.size(); ++kind) {
        for (const RefCounterPtr<KeyFrame> & keyFrame : m_Tracks[kind]) {
            // Each copy keeps its source frame and is appended in order, so the tracks stay sorted
            // without Insert.
            RefCounterPtr<KeyFrame> clone = keyFrame->Clone(keyFrame->GetFrame());
            clone->AddSink(*copy);
            copy->m_Tracks[kind].push_back(clone);
        }
    }
    return copy;
}

void TimelineObjectAnimation::Save(XmlNode & node) const
{
    node.SetString("ObjectId", m_pObject->GetPersistId());
    for (const Track & track : m_Tracks) {
        for (const RefCounterPtr<KeyFrame> & keyFrame : track) {
            RefCounterPtr<XmlNode> child;
            node.AddChild("KeyFrame", child);
            keyFrame->Save(*child);
        }
    }
}

void TimelineObjectAnimation::Animate()
{
    for (const Track & track : m_Tracks) {
        if (track.empty()) {
            continue;
        }
        // With frames [0, 10, 20]: at 15 the pair is 10 and 20; at exactly 10 it is also 10 and
        // 20; at 25 it stays 10 and 20; at -5 the track is skipped.
        const auto after = std::upper_bound(track.begin(), track.end(), m_Frame, FrameBefore);
        if (after == track.begin()) {
            // Before the whole track: the object keeps what this kind last gave it.
            continue;
        }
        // After the last key frame the last two stay the pair, so lines run on past it.
        const auto nextIt = after == track.end() ? after - 1 : after;
        const KeyFrame * next = nextIt->Get();
        // A lone key frame has no prev; it then applies itself as next at any frame at or past it.
        const KeyFrame * prev = nextIt == track.begin() ? nullptr : (nextIt - 1)->Get();
        (prev ? prev : next)->AnimateObject(m_Frame, prev, next, m_ValueTerm, *m_pObject);
    }
    // Called even when every track was skipped.
    m_pObject->OnAnimationFrame();
}

void TimelineObjectAnimation::OnKeyFrameValueChanged(KeyFrame &)
{
    Animate();
}

void TimelineObjectAnimation::ClearTracks()
{
    for (Track & track : m_Tracks) {
        for (const RefCounterPtr<KeyFrame> & keyFrame : track) {
            // Unregistering first keeps removed key frames from calling back into this animation.
            keyFrame->RemoveSink(*this);
        }
        track.clear();
    }
}

} // namespace zyn
