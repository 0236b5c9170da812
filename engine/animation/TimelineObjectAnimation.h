#pragma once

#include "engine/animation/KeyFrame.h"
#include "engine/animation/TimelineObject.h"

#include <array>
#include <vector>

namespace zyn {

// The key-frame tracks of one timeline object, one per kind, each sorted by frame (equal
// frames in insertion order). Applying them at a frame sets the object's values there.
class TimelineObjectAnimation : public KeyFrameEventSink, public RefCounter {
public:
    using Track = std::vector<RefCounterPtr<KeyFrame>>;

    // With the default key frames of every kind the object supports, applied.
    TimelineObjectAnimation(e_ValueTerm term, TimelineObject & object);
    // With the key frames of an "ObjectAnimation" element; kinds the object does not support
    // are dropped. A key frame that does not read is named in the log (document and line)
    // and left out, so that every track holds whole key frames only.
    TimelineObjectAnimation(e_ValueTerm term, TimelineObject & object, const XmlNode & node);
    TimelineObjectAnimation(const TimelineObjectAnimation &) = delete;
    TimelineObjectAnimation & operator=(const TimelineObjectAnimation &) = delete;
    ~TimelineObjectAnimation() override;

    TimelineObject & GetObject() const { return *m_pObject; }
    const Track & GetKeyFrames(e_KeyFrameType type) const;

    // Each key frame of a supported kind goes after the last one of its track whose frame is
    // not greater; then the tracks are applied.
    void InsertKeyFrames(const std::vector<RefCounterPtr<KeyFrame>> & keyFrames);
    void InsertKeyFrame(KeyFrame & keyFrame);
    // Takes exactly this key frame out of its track, then applies the tracks.
    void RemoveKeyFrame(KeyFrame & keyFrame);
    // The first key frame of the kind at exactly the frame, or null.
    KeyFrame * FindKeyFrame(e_KeyFrameType type, float frame) const;
    // True for the first key frame of a track that must keep one at its start.
    bool IsZeroKeyFrame(KeyFrame & keyFrame) const;

    // Stores the frame (not clamped) and applies the tracks there.
    void SetFrame(float frame);
    float GetFrame() const { return m_Frame; }
    void SetValueTerm(e_ValueTerm term) { m_ValueTerm = term; }
    e_ValueTerm GetValueTerm() const { return m_ValueTerm; }

    // The tracks copied for another object, not yet applied to it.
    RefCounterPtr<TimelineObjectAnimation> Clone(TimelineObject & other) const;

    // "ObjectId", then a "KeyFrame" per key frame, kinds in order.
    void Save(XmlNode & node) const;

    // Applies every track at the current frame, then tells the object.
    void Animate();

private:
    void OnKeyFrameValueChanged(KeyFrame & keyFrame) override;

    // Inserts without applying; false when the object does not support the kind.
    bool Insert(KeyFrame & keyFrame);
    // Empties every track, leaving the key frames' sink lists.
    void ClearTracks();
    Track & TrackOf(e_KeyFrameType type) { return m_Tracks[static_cast<std::size_t>(type)]; }

    e_ValueTerm m_ValueTerm;
    RefCounterPtr<TimelineObject> m_pObject;
    std::array<Track, c_KeyFrameTypeCount> m_Tracks;
    float m_Frame = 0.0f;
};

} // namespace zyn
