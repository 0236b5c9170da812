#include "game/search/SearchPoolHOTask.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

void SearchPoolHOTask::Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & /*textNode*/)
{
    // Without its pool a list task has nothing to find: its level would end at once with
    // every star missed.
    zyn::RefCounterPtr<zyn::XmlNode> pool;
    if (!taskNode.GetChild("SearchPool", pool)) {
        zyn::ExceptionStream() << "XML node error: " << taskNode.GetPath()
                               << " has no SearchPool; a wordlist or picturelist task lists the objects to find there."
                               << zyn::ExceptionStreamEnd;
    }
    m_Pool.Load(*pool);
}

void SearchPoolHOTask::Save(zyn::XmlNode & taskNode, zyn::XmlNode & /*textNode*/) const
{
    zyn::RefCounterPtr<zyn::XmlNode> pool;
    taskNode.AddChild("SearchPool", pool);
    m_Pool.Save(*pool);
}

} // namespace TarnelCore
