/*
 * Maps the eight key frame kinds to and from their XML names, creates a key frame of a kind with
 * its default value, and saves and loads what every kind shares: the type name and the frame. Each
 * kind's own value is left to its SaveValue and LoadValue. Reading from XML first creates a
 * default key frame of the named kind at the given frame, then lets Load read the frame again and
 * the kind's value over the default.
 */
#include "engine/animation/KeyFrame.h"

#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineXml.h"
#include "engine/runtime/ExceptionStream.h"

namespace zyn {

namespace {

// Indexed by the enum's value, so each name must sit at its kind's position; a new kind needs its
// name added here in the same order.
const char * const c_KeyFrameTypeNames[c_KeyFrameTypeCount] = {
    "speed", "position", "pivot", "rotation", "scale", "alpha", "spriteframe", "effect",
};

} // namespace

std::string ToString(e_KeyFrameType type)
{
    const int index = static_cast<int>(type);
    // Out-of-range values give an empty string, which no entry of the table equals, so FromString
    // rejects it.
    if (index < 0 || index >= c_KeyFrameTypeCount) {
        return std::string();
    }
    return c_KeyFrameTypeNames[index];
}

bool FromString(const std::string & text, e_KeyFrameType & type)
{
    // Linear search over eight names; the first exact match wins.
    for (int i = 0; i < c_KeyFrameTypeCount; ++i) {
        if (text == c_KeyFrameTypeNames[i]) {
            type = static_cast<e_KeyFrameType>(i);
            return true;
        }
    }
    return false;
}

// The base adds no key frames; kinds that need starting key frames override this.
void KeyFrame::CreateDefaultKeyFrames(const TimelineObject &, std::vector<RefCounterPtr<KeyFrame>> &) const
{
}

RefCounterPtr<KeyFrame> KeyFrame::Create(e_KeyFrameType type, float frame)
{
    switch (type) {
    case e_KeyFrameType::Speed:
        return new SpeedKeyFrame(frame, 1.0f);
    case e_KeyFrameType::Position:
        return new PositionKeyFrame(frame, PointT<float>());
    case e_KeyFrameType::Pivot:
        return new PivotKeyFrame(frame, PointT<float>());
    case e_KeyFrameType::Rotation:
        return new RotationKeyFrame(frame, 0.0f);
    case e_KeyFrameType::Scale:
        return new ScaleKeyFrame(frame, PointT<float>(1.0f, 1.0f));
    case e_KeyFrameType::Alpha:
        return new AlphaKeyFrame(frame, 1.0f);
    case e_KeyFrameType::SpriteFrame:
        return new SpriteFrameKeyFrame(frame, 0);
    case e_KeyFrameType::Effect:
        return new EffectKeyFrame(frame, std::vector<TimelineEffectInfo>());
    }
    // Reached only for a value outside the enumerators, since every kind returns above.
    return RefCounterPtr<KeyFrame>();
}

RefCounterPtr<KeyFrame> KeyFrame::Create(const XmlNode & node)
{
    const std::string typeText = impl::ReadRequiredChild<std::string>(node, "Type");
    e_KeyFrameType type = e_KeyFrameType::Speed;
    // An unknown name throws here, so the Speed default is never used for it.
    if (!FromString(typeText, type)) {
        ExceptionStream() << "Invalid key frame type: " << typeText << "." << ExceptionStreamEnd;
    }
    // The frame is read here to create the key frame and again by Load; Load also replaces the
    // kind's default value with the stored one.
    RefCounterPtr<KeyFrame> keyFrame = Create(type, impl::ReadRequiredChild<float>(node, "Frame"));
    keyFrame->Load(node);
    return keyFrame;
}

void KeyFrame::Save(XmlNode & node) const
{
    // Writes the same Type and Frame children that Create(node) requires, then the kind's value.
    node.SetString("Type", ToString(GetType()));
    node.SetValue("Frame", m_Frame);
    SaveValue(node);
}

void KeyFrame::Load(const XmlNode & node)
{
    m_Frame = impl::ReadRequiredChild<float>(node, "Frame");
    LoadValue(node);
}

void KeyFrame::FireKeyFrameValueChanged()
{
    // Tells every listening sink, such as a track set, that this key frame's value changed so it
    // can apply again.
    Signal(&KeyFrameEventSink::OnKeyFrameValueChanged, *this);
}

} // namespace zyn
