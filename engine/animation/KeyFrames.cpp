/*
 * Gives each kind of key frame its way to read its value from a timeline object and write it back,
 * plus the linear interpolation used between two neighbouring key frames. Each kind casts the
 * object to the class it acts on (TimelineSpeed, TimelineSprite or TimelineEffect) and leaves any
 * other object untouched. Pivot steps from one value to the next with no blending. Sprite frame
 * interpolates and passes the sprite a rate. Effect fires its effects once when playback passes
 * its frame, using the last frame stored on the effect object, and stores its effects as XML
 * children.
 */
#include "engine/animation/KeyFrames.h"

#include "engine/animation/TimelineSpeed.h"
#include "engine/animation/TimelineSprite.h"
#include "engine/animation/TimelineXml.h"
#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/runtime/XmlNode.h"

#include <cmath>

namespace zyn {

namespace {

// One tolerance serves both for the distance between two frames and for the difference between two
// values.
constexpr float c_Epsilon = 0.00001f;

bool IsNearZero(float value)
{
    return -c_Epsilon < value && value < c_Epsilon;
}

// The line through (f0, y0) and (f1, y1) at f; the caller has ruled out f0 == f1.
float LineAt(float f, float f0, float f1, float y0, float y1)
{
    return (y0 * (f1 - f) + y1 * (f - f0)) / (f1 - f0);
}

// The object as the kind's class, or null: key frames of one kind ignore other objects.
template <class T>
T * As(TimelineObject & object)
{
    return dynamic_cast<T *>(&object);
}

template <class T>
const T * As(const TimelineObject & object)
{
    return dynamic_cast<const T *>(&object);
}

const char * const c_ParticleType = "particle";
const char * const c_SoundCueType = "cadi";

} // namespace

// Returns y0 when the frames nearly coincide, which keeps LineAt from dividing by about zero, or
// when the values are nearly equal. Otherwise it follows the line: f=5 between (0,10) and (10,20)
// gives (10*5+20*5)/10 = 15. An f outside [f0, f1] is extrapolated.
float LerpKeyFrameValue(float f, float f0, float f1, float y0, float y1)
{
    const float d = f1 - f0;
    const float dy = y1 - y0;
    if (IsNearZero(d) || IsNearZero(dy)) {
        return y0;
    }
    return LineAt(f, f0, f1, y0, y1);
}

PointT<float> LerpKeyFrameValue(float f, float f0, float f1, const PointT<float> & y0, const PointT<float> & y1)
{
    const float d = f1 - f0;
    const float dx = y1.x - y0.x;
    const float dy = y1.y - y0.y;
    // A point stays at y0 only when both components are nearly equal; one moving component is
    // enough to interpolate both.
    if (IsNearZero(d) || (IsNearZero(dx) && IsNearZero(dy))) {
        return y0;
    }
    return PointT<float>(LineAt(f, f0, f1, y0.x, y1.x), LineAt(f, f0, f1, y0.y, y1.y));
}

// Speed

void SpeedKeyFrame::CreateDefaultKeyFrames(const TimelineObject &, std::vector<RefCounterPtr<KeyFrame>> & out) const
{
    // A new speed track starts at normal speed, 1, on frame 0.
    out.push_back(new SpeedKeyFrame(0.0f, 1.0f));
}

void SpeedKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm, float & value)
{
    if (const auto * speed = As<TimelineSpeed>(object)) {
        value = speed->GetSpeed();
    }
}

void SpeedKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm, float value)
{
    if (auto * speed = As<TimelineSpeed>(object)) {
        speed->SetSpeed(value);
    }
}

// Position

void PositionKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm term, PointT<float> & value)
{
    if (const auto * sprite = As<TimelineSprite>(object)) {
        value = sprite->GetGraphic().Placement().GetPositionTerm(term);
    }
}

void PositionKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm term, const PointT<float> & value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        sprite->GetGraphic().Placement().SetPosition(value, term);
    }
}

// Pivot

void PivotKeyFrame::AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                                  TimelineObject & object) const
{
    // Steps instead of blending: prev's value holds until frame reaches next's frame. With prev at
    // 0 and next at 10, frame 9.9 uses prev and frame 10 uses next; with no prev, next is used.
    const KeyFrame * current = prev && (!next || frame < next->GetFrame()) ? prev : next;
    if (current) {
        // Relies on the neighbour being a pivot key frame, as key frames of one track share a
        // kind.
        WriteValue(object, term, static_cast<const PivotKeyFrame *>(current)->m_Value);
    }
}

void PivotKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm, PointT<float> & value)
{
    if (const auto * sprite = As<TimelineSprite>(object)) {
        value = sprite->GetPivotOffset();
    }
}

void PivotKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm, const PointT<float> & value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        sprite->SetPivotOffset(value);
    }
}

// Rotation

void RotationKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm term, float & value)
{
    if (const auto * sprite = As<TimelineSprite>(object)) {
        value = sprite->GetGraphic().GetRotationAngle(term);
    }
}

void RotationKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm term, float value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        sprite->GetGraphic().SetRotationAngle(value, term);
    }
}

// Scale

void ScaleKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm term, PointT<float> & value)
{
    if (const auto * sprite = As<TimelineSprite>(object)) {
        value = sprite->GetGraphic().GetScaling(term);
    }
}

void ScaleKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm term, const PointT<float> & value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        sprite->GetGraphic().SetScaling(value.x, value.y, term);
    }
}

// Alpha

float AlphaKeyFrame::Correct(float value)
{
    if (value > 1.0f) {
        return 1.0f;
    }
    return value < 0.0f ? 0.0f : value;
}

void AlphaKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm term, float & value)
{
    if (const auto * sprite = As<TimelineSprite>(object)) {
        value = sprite->GetGraphic().GetAlpha(term);
    }
}

void AlphaKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm term, float value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        sprite->GetGraphic().SetAlpha(value, term);
    }
}

// Sprite frame

void SpriteFrameKeyFrame::CreateDefaultKeyFrames(const TimelineObject & object,
                                                 std::vector<RefCounterPtr<KeyFrame>> & out) const
{
    const auto * sprite = As<TimelineSprite>(object);
    if (!sprite) {
        return;
    }
    // A sprite of 12 frames gets key frames (0, 0) and (11, 11), so the default track shows one
    // sprite frame per timeline frame.
    const int last = static_cast<int>(sprite->GetSpriteFrameCount()) - 1;
    out.push_back(new SpriteFrameKeyFrame(0.0f, 0));
    out.push_back(new SpriteFrameKeyFrame(static_cast<float>(last), last));
}

void SpriteFrameKeyFrame::AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm term,
                                        TimelineObject & object) const
{
    auto * sprite = As<TimelineSprite>(object);
    // Without a sprite or without both neighbours there is nothing to interpolate between, so
    // KeyFrameT's handling is used.
    if (!sprite || !prev || !next) {
        KeyFrameT::AnimateObject(frame, prev, next, term, object);
        return;
    }
    const auto from = static_cast<float>(static_cast<const SpriteFrameKeyFrame *>(prev)->m_Value);
    const auto to = static_cast<float>(static_cast<const SpriteFrameKeyFrame *>(next)->m_Value);
    // Two key frames on one frame give an infinite or undefined rate; only its sign is used.
    const float rate = (to - from) / (next->GetFrame() - prev->GetFrame());
    // The frame passed is fractional: between (0, 0) and (11, 11), timeline frame 5.5 gives sprite
    // frame 5.5 with rate 1.
    sprite->SetSpriteFrame(LerpKeyFrameValue(frame, prev->GetFrame(), next->GetFrame(), from, to), rate);
}

void SpriteFrameKeyFrame::ReadValue(const TimelineObject & object, e_ValueTerm, int & value)
{
    const auto * sprite = As<TimelineSprite>(object);
    if (!sprite) {
        return;
    }
    // Extrapolated tracks leave frames that no int holds; those keep the old value.
    const float frame = sprite->GetSpriteFrame();
    // 2e9 lies below the int maximum of about 2.147e9, so the cast stays defined; a NaN frame also
    // fails this test and keeps the old value.
    if (std::fabs(frame) < 2.0e9f) {
        value = static_cast<int>(frame);
    }
}

void SpriteFrameKeyFrame::WriteValue(TimelineObject & object, e_ValueTerm, int value)
{
    if (auto * sprite = As<TimelineSprite>(object)) {
        // A fixed value is written with rate 0.
        sprite->SetSpriteFrame(static_cast<float>(value), 0.0f);
    }
}

// Effect

void EffectKeyFrame::AnimateObject(float frame, const KeyFrame * prev, const KeyFrame * next, e_ValueTerm,
                                   TimelineObject & object) const
{
    auto * effect = As<TimelineEffect>(object);
    if (!effect) {
        return;
    }
    // A stored last frame beyond the current one means playback went back, so it is reset to 0 and
    // the effects can fire again.
    if (effect->GetLastFrame() > frame) {
        effect->SetLastFrame(0.0f);
    }
    // Both neighbours are checked before the last frame is moved forward, so a key frame passed
    // between two calls fires exactly once in that pass.
    AnimateObjectImpl(frame, static_cast<const EffectKeyFrame *>(prev), *effect);
    AnimateObjectImpl(frame, static_cast<const EffectKeyFrame *>(next), *effect);
    effect->SetLastFrame(frame);
}

void EffectKeyFrame::AnimateObjectImpl(float frame, const EffectKeyFrame * key, TimelineEffect & effect)
{
    // Fires once frame is strictly past the key and the key is not before the last frame applied.
    // With last 4.8, frame 5.2 and a key at 5 it fires; on the next call last is 5.2, so it does
    // not.
    if (key && frame > key->GetFrame() && key->GetFrame() >= effect.GetLastFrame()) {
        effect.ExecuteEffect(key->m_Effect);
    }
}

void EffectKeyFrame::SaveValue(XmlNode & node) const
{
    RefCounterPtr<XmlNode> effects;
    node.AddChild("Effects", effects);
    for (const TimelineEffectInfo & info : m_Effect) {
        RefCounterPtr<XmlNode> child;
        effects->AddChild("Effect", child);
        // Every type other than particle is written under the sound cue name.
        child->SetString("EffectType", info.type == TimelineEffectInfo::c_Particle ? c_ParticleType : c_SoundCueType);
        child->SetString("EffectString", info.effect);
    }
}

void EffectKeyFrame::LoadValue(const XmlNode & node)
{
    RefCounterPtr<XmlNode> effects;
    // A key frame without an Effects element is rejected with an exception.
    if (!node.GetChild("Effects", effects)) {
        node.ThrowInvalidChildException("Effects");
    }
    // Cleared first, so loading replaces the effects instead of adding to them.
    m_Effect.clear();
    for (RefCounterPtr<XmlNode> child = effects->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Children with other names are skipped.
        if (child->GetName() != "Effect") {
            continue;
        }
        TimelineEffectInfo info;
        info.effect = impl::ReadRequiredChild<std::string>(*child, "EffectString");
        const std::string type = impl::ReadRequiredChild<std::string>(*child, "EffectType");
        // Any type text other than the particle name is read as a sound cue.
        info.type = type == c_ParticleType ? TimelineEffectInfo::c_Particle : TimelineEffectInfo::c_SoundCue;
        m_Effect.push_back(info);
    }
}

} // namespace zyn
