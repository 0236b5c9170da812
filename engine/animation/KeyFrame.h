#pragma once

#include "engine/graphics/view/ValueTerm.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class KeyFrame;
class TimelineObject;
class XmlNode;

// The kinds of key frames; the values index a track set's tracks and order them in XML.
enum class e_KeyFrameType : int {
    Speed = 0,
    Position = 1,
    Pivot = 2,
    Rotation = 3,
    Scale = 4,
    Alpha = 5,
    SpriteFrame = 6,
    Effect = 7,
};

constexpr int c_KeyFrameTypeCount = 8;

// "speed", "position", ...; empty for a value outside the eight kinds.
std::string ToString(e_KeyFrameType type);
// Exact, case-sensitive match; false leaves type unchanged.
bool FromString(const std::string & text, e_KeyFrameType & type);

class KeyFrameEventSink {
public:
    virtual ~KeyFrameEventSink() = default;
    virtual void OnKeyFrameValueChanged(KeyFrame & keyFrame) = 0;
};

// One value of one kind at one timeline frame. A key frame applies itself, interpolated with
// a neighbour of its track, to a timeline object, and reads its value back from one. Track
// sets listen to their key frames and apply again when a value changes.
class KeyFrame : public RefCounter, public EventSourceT<KeyFrameEventSink> {
public:
    explicit KeyFrame(float frame) : m_Frame(frame) {}

    float GetFrame() const { return m_Frame; }

    virtual e_KeyFrameType GetType() const = 0;
    // Appends the key frames a new track of this kind starts with for the object.
    virtual void CreateDefaultKeyFrames(const TimelineObject & object,
                                        std::vector<RefCounterPtr<KeyFrame>> & out) const;
    // True for kinds whose track must keep a key frame at its start.
    virtual bool IsZeroKeyFrameNeeded() const { return false; }
    // A key frame of the same kind and value at another frame.
    virtual RefCounterPtr<KeyFrame> Clone(float frame) const = 0;
    // Takes the value from the object's current state and reports the change.
    virtual void SetValue(e_ValueTerm term, const TimelineObject & object) = 0;
    // Applies the value at frame, interpolated between prev and next (at least one given).
    virtual void AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                               TimelineObject & object) const = 0;

    // A key frame of the kind with its default value; null outside the eight kinds.
    static RefCounterPtr<KeyFrame> Create(e_KeyFrameType type, float frame);
    // Reads a "KeyFrame" element; throws on an unknown kind or a missing or unreadable child.
    static RefCounterPtr<KeyFrame> Create(const XmlNode & node);

    void Save(XmlNode & node) const;
    void Load(const XmlNode & node);

protected:
    virtual void SaveValue(XmlNode & node) const = 0;
    virtual void LoadValue(const XmlNode & node) = 0;
    void FireKeyFrameValueChanged();

private:
    float m_Frame;
};

} // namespace zyn
