/*
 * Clamps the timeline's frame time to a positive minimum and offers only speed key frames.
 */
#include "engine/animation/TimelineSpeed.h"

namespace zyn {

void TimelineSpeed::GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const
{
    out.push_back(e_KeyFrameType::Speed);
}

void TimelineSpeed::SetSpeed(float speed)
{
    m_Speed = FloorFrameTime(speed);
}

float FloorFrameTime(float speed)
{
    // The strict comparison also sends NaN to c_MinSpeed; 0 and -2 both give 0.001, while 0.5
    // stays.
    return speed > TimelineSpeed::c_MinSpeed ? speed : TimelineSpeed::c_MinSpeed;
}

} // namespace zyn
