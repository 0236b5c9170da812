/*
 * Reads one level from an element of xml/levels and its twin in xml/text_levels. The name is
 * required, a task is built together with its text twin, and a missing or blank LuaScript is
 * replaced by the project-wide default. GetTextTwin pairs the two documents and throws when a twin
 * is absent.
 */
#include "game/flow/LevelScript.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"

namespace TarnelCore {
namespace {

const char c_BuiltInLevelScript[] = "CadiMusic( \"ingame\" )\nRunHOTask()";

} // namespace

std::string LevelScript::GetDefaultLuaScript()
{
    // The built-in script is only the fallback, used when the AllLevelsScript settings carry no
    // LuaScript.
    return zyn::EasySettings(zyn::XmlPath("project/AllLevelsScript"))->GetString("LuaScript", c_BuiltInLevelScript);
}

void LevelScript::Read(const zyn::XmlNode & level, const zyn::XmlNode & text)
{
    m_Name = level.GetExistingString("LevelName");
    zyn::RefCounterPtr<zyn::XmlNode> task;
    // The text twin is looked up only for levels that have a task, so text_levels needs an HOTask
    // twin just for those; a missing twin throws before Create runs.
    if (level.GetChild("HOTask", task)) {
        HOTask::Create(m_pTask, *task, *GetTextTwin(text, "HOTask"));
    }
    m_LuaScript = level.GetString("LuaScript", std::string());
    // A script made only of spaces, tabs or line breaks counts as missing, just like an absent
    // one.
    if (zyn::TrimString(" \t\r\n", m_LuaScript).empty()) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "xml/levels.xml: " + level.GetPath() + " ('" + m_Name +
                                                              "') has no LuaScript; it runs the LuaScript of "
                                                              "project/AllLevelsScript.");
        m_LuaScript = GetDefaultLuaScript();
    }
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
