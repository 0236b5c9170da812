#include "game/flow/LevelScript.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

void LevelScript::Read(const zyn::XmlNode & level, const zyn::XmlNode & text)
{
    m_Name = level.GetExistingString("LevelName");
    zyn::RefCounterPtr<zyn::XmlNode> task;
    if (level.GetChild("HOTask", task)) {
        HOTask::Create(m_pTask, *task, *GetTextTwin(text, "HOTask"));
    }
    m_LuaScript = level.GetString("LuaScript", std::string());
    m_CheatLuaScript = level.GetString("CheatLuaScript", std::string());
}

zyn::RefCounterPtr<zyn::XmlNode> LevelScript::GetTextTwin(const zyn::XmlNode & textParent, const std::string & name)
{
    zyn::RefCounterPtr<zyn::XmlNode> twin;
    if (!textParent.GetChild(name, twin)) {
        zyn::ExceptionStream() << "xml/text_levels.xml: the element " << textParent.GetPath() << "/" << name
                               << " is missing; every element of xml/levels.xml needs its counterpart there."
                               << zyn::ExceptionStreamEnd;
    }
    return twin;
}

} // namespace TarnelCore
