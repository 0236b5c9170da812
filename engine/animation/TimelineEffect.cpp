/*
 * Limits the effect object to effect key frames by appending that single kind.
 */
#include "engine/animation/TimelineEffect.h"

namespace zyn {

void TimelineEffect::GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const
{
    out.push_back(e_KeyFrameType::Effect);
}

} // namespace zyn
