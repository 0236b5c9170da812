/*
 * Formats float, int and point values through ToXml, writing a point's coordinates in x, y order.
 */
#include "engine/animation/TimelineXml.h"

namespace zyn::impl {

std::string ValueText(float value)
{
    return ToXml(value);
}

std::string ValueText(int value)
{
    return ToXml(value);
}

std::string ValueText(const PointT<float> & value)
{
    return ToXml(value.x) + ", " + ToXml(value.y);
}

} // namespace zyn::impl
