#include "game/flow/LevelScript.h"

#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

void LevelScript::Read(const zyn::XmlNode & level, const zyn::XmlNode & text)
{
    m_Name = level.GetExistingString("LevelName");
    zyn::RefCounterPtr<zyn::XmlNode> task;
    if (level.GetChild("HOTask", task)) {
        zyn::RefCounterPtr<zyn::XmlNode> taskText;
        text.GetExistingChild("HOTask", taskText);
        HOTask::Create(m_pTask, *task, *taskText);
    }
    m_LuaScript = level.GetString("LuaScript", std::string());
    m_CheatLuaScript = level.GetString("CheatLuaScript", std::string());
}

} // namespace TarnelCore
