#pragma once

#include "engine/animation/KeyFrame.h"
#include "engine/animation/TimelineEffect.h"
#include "engine/animation/TimelineXml.h"
#include "engine/runtime/Point.h"

#include <vector>

namespace zyn {

// The linear interpolation of key-frame values in single precision: y0 when the key frames'
// frames, or the values, lie within 0.00001 of each other; otherwise the point at f on the
// line through (f0, y0) and (f1, y1), also beyond the segment.
float LerpKeyFrameValue(float f, float f0, float f1, float y0, float y1);
// Both components on one rule: y0 only when both differences are within 0.00001.
PointT<float> LerpKeyFrameValue(float f, float f0, float f1, const PointT<float> & y0, const PointT<float> & y1);

// What the kinds with one plain value share: the value, its kind, its copies, its XML child
// and its application. Derived supplies the child's name (c_ValueChild) and how the value
// is read from and written to an object (ReadValue, WriteValue), which do nothing to objects
// that are not of the kind's class.
template <class Derived, class Value, e_KeyFrameType Type>
class KeyFrameT : public KeyFrame {
public:
    using ValueType = Value;

    KeyFrameT(float frame, const Value & value) : KeyFrame(frame), m_Value(Derived::Correct(value)) {}

    e_KeyFrameType GetType() const override { return Type; }
    RefCounterPtr<KeyFrame> Clone(float frame) const override { return new Derived(frame, m_Value); }

    const Value & GetValue() const { return m_Value; }
    // Stores the value and reports the change to the tracks holding this key frame.
    void SetValue(const Value & value)
    {
        m_Value = Derived::Correct(value);
        FireKeyFrameValueChanged();
    }
    // Keeps the old value when the object is not of the kind's class, and reports all the same.
    void SetValue(e_ValueTerm term, const TimelineObject & object) override
    {
        Derived::ReadValue(object, term, m_Value);
        FireKeyFrameValueChanged();
    }
    void AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                       TimelineObject & object) const override
    {
        Value value {};
        if (Interpolate(frame, prev, next, value)) {
            Derived::WriteValue(object, term, value);
        }
    }

    // Kinds with a value range narrow a new value into it.
    static Value Correct(const Value & value) { return value; }

protected:
    void SaveValue(XmlNode & node) const override { node.SetString(Derived::c_ValueChild, impl::ValueText(m_Value)); }
    void LoadValue(const XmlNode & node) override
    {
        m_Value = Derived::Correct(impl::ReadRequiredChild<Value>(node, Derived::c_ValueChild));
    }

    // The value at frame on the line through prev and next (not clamped to the segment), or
    // the value of the one given; false when neither is.
    static bool Interpolate(float frame, const KeyFrame * prev, const KeyFrame * next, Value & out)
    {
        const auto * first = static_cast<const Derived *>(prev);
        const auto * second = static_cast<const Derived *>(next);
        if (first && second) {
            out = LerpKeyFrameValue(frame, first->GetFrame(), second->GetFrame(), first->m_Value, second->m_Value);
            return true;
        }
        if (!first && !second) {
            return false;
        }
        out = (first ? first : second)->m_Value;
        return true;
    }

    Value m_Value;
};

// The timeline's frame time in seconds per timeline frame; applied, it is raised to 0.001.
class SpeedKeyFrame : public KeyFrameT<SpeedKeyFrame, float, e_KeyFrameType::Speed> {
public:
    static constexpr const char * c_ValueChild = "FrameTime";

    using KeyFrameT::KeyFrameT;

    void CreateDefaultKeyFrames(const TimelineObject & object,
                                std::vector<RefCounterPtr<KeyFrame>> & out) const override;
    bool IsZeroKeyFrameNeeded() const override { return true; }

    static void ReadValue(const TimelineObject & object, e_ValueTerm term, float & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, float value);
};

class PositionKeyFrame : public KeyFrameT<PositionKeyFrame, PointT<float>, e_KeyFrameType::Position> {
public:
    static constexpr const char * c_ValueChild = "Position";

    using KeyFrameT::KeyFrameT;

    static void ReadValue(const TimelineObject & object, e_ValueTerm term, PointT<float> & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, const PointT<float> & value);
};

// A step, not a line: prev's offset holds until next's frame. Not a value term.
class PivotKeyFrame : public KeyFrameT<PivotKeyFrame, PointT<float>, e_KeyFrameType::Pivot> {
public:
    static constexpr const char * c_ValueChild = "PivotOffset";

    using KeyFrameT::KeyFrameT;

    void AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                       TimelineObject & object) const override;

    static void ReadValue(const TimelineObject & object, e_ValueTerm term, PointT<float> & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, const PointT<float> & value);
};

class RotationKeyFrame : public KeyFrameT<RotationKeyFrame, float, e_KeyFrameType::Rotation> {
public:
    static constexpr const char * c_ValueChild = "RotationAngle";

    using KeyFrameT::KeyFrameT;

    static void ReadValue(const TimelineObject & object, e_ValueTerm term, float & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, float value);
};

class ScaleKeyFrame : public KeyFrameT<ScaleKeyFrame, PointT<float>, e_KeyFrameType::Scale> {
public:
    static constexpr const char * c_ValueChild = "Scale";

    using KeyFrameT::KeyFrameT;

    static void ReadValue(const TimelineObject & object, e_ValueTerm term, PointT<float> & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, const PointT<float> & value);
};

// Values are kept in [0, 1].
class AlphaKeyFrame : public KeyFrameT<AlphaKeyFrame, float, e_KeyFrameType::Alpha> {
public:
    static constexpr const char * c_ValueChild = "Alpha";

    using KeyFrameT::KeyFrameT;

    static float Correct(float value);
    static void ReadValue(const TimelineObject & object, e_ValueTerm term, float & value);
    static void WriteValue(TimelineObject & object, e_ValueTerm term, float value);
};

// A sprite frame index; between two key frames the sprite runs through the frames between.
class SpriteFrameKeyFrame : public KeyFrameT<SpriteFrameKeyFrame, int, e_KeyFrameType::SpriteFrame> {
public:
    static constexpr const char * c_ValueChild = "FrameIndex";

    using KeyFrameT::KeyFrameT;

    // Frame 0 showing sprite frame 0 and frame n - 1 showing frame n - 1.
    void CreateDefaultKeyFrames(const TimelineObject & object,
                                std::vector<RefCounterPtr<KeyFrame>> & out) const override;
    // The frame runs along the line between the two indices as a fraction, with the sprite
    // frames per timeline frame of the segment as its rate.
    void AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                       TimelineObject & object) const override;

    // The object's sprite frame truncated toward zero.
    static void ReadValue(const TimelineObject & object, e_ValueTerm term, int & value);
    // The index as the sprite frame, with no rate.
    static void WriteValue(TimelineObject & object, e_ValueTerm term, int value);
};

// Effects performed once when the timeline passes the key frame.
class EffectKeyFrame : public KeyFrame {
public:
    EffectKeyFrame(float frame, const std::vector<TimelineEffectInfo> & effect) : KeyFrame(frame), m_Effect(effect) {}

    e_KeyFrameType GetType() const override { return e_KeyFrameType::Effect; }
    RefCounterPtr<KeyFrame> Clone(float frame) const override { return new EffectKeyFrame(frame, m_Effect); }

    const std::vector<TimelineEffectInfo> & GetEffect() const { return m_Effect; }
    // Stores without reporting: effects have no state to apply again.
    void SetEffect(const std::vector<TimelineEffectInfo> & effect) { m_Effect = effect; }

    // Effects are not read back from objects.
    void SetValue(e_ValueTerm, const TimelineObject &) override {}
    void AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                       TimelineObject & object) const override;

protected:
    void SaveValue(XmlNode & node) const override;
    void LoadValue(const XmlNode & node) override;
    // Performs key's effects when the timeline has just passed it since it was last examined.
    static void AnimateObjectImpl(float frame, const EffectKeyFrame * key, TimelineEffect & effect);

private:
    std::vector<TimelineEffectInfo> m_Effect;
};

} // namespace zyn
