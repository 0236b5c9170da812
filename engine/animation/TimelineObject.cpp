/*
 * Answers whether a kind is supported by filling a fresh list from GetSupportedKeyFrameTypes and
 * searching it.
 */
#include "engine/animation/TimelineObject.h"

#include <algorithm>

namespace zyn {

bool TimelineObject::SupportsKeyFrameType(e_KeyFrameType kind) const
{
    std::vector<e_KeyFrameType> kinds;
    GetSupportedKeyFrameTypes(kinds);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace zyn
