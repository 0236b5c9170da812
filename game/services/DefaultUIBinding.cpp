#include "game/services/DefaultUIBinding.h"

namespace TarnelCore {

DefaultUIBinding::DefaultUIBinding(PositionBinding * inner) : m_Inner(inner) {}

zyn::PointT<float> DefaultUIBinding::GetPosition() const
{
    // Every binding made in the game has an inner one; without it there is no place to point at.
    return m_Inner ? m_Inner->GetPosition() : zyn::PointT<float>();
}

zyn::PointT<float> DefaultUIBinding::GetAnchorPosition(const zyn::PointT<float> & anchor) const
{
    return m_Inner ? m_Inner->GetAnchorPosition(anchor) : zyn::PointT<float>();
}

} // namespace TarnelCore
