#include "game/search/SearchPoolHOTask.h"

#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

void SearchPoolHOTask::Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & /*textNode*/)
{
    zyn::RefCounterPtr<zyn::XmlNode> pool;
    if (taskNode.GetChild("SearchPool", pool)) {
        m_Pool.Load(*pool);
    }
}

void SearchPoolHOTask::Save(zyn::XmlNode & taskNode, zyn::XmlNode & /*textNode*/) const
{
    zyn::RefCounterPtr<zyn::XmlNode> pool;
    taskNode.AddChild("SearchPool", pool);
    m_Pool.Save(*pool);
}

} // namespace TarnelCore
