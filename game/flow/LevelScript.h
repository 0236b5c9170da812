#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/search/HOTask.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// One level of a location: the Lua text that drives its story, its hidden-object task (may
// be null) and the script that passes it without playing.
class LevelScript : public zyn::RefCounter {
public:
    // The level names the game plays: one level a list mode in every location.
    static constexpr const char * c_WordListLevel = "WordListLevel";
    static constexpr const char * c_PictureListLevel = "PictureListLevel";
    // The level that the script runner plays once by itself, before a location's first level.
    static constexpr const char * c_InitLevel = "~init";

    LevelScript() = default;
    explicit LevelScript(const std::string & name) : m_Name(name) {}

    // The script of a level that has none of its own: "LuaScript" of the project settings'
    // "AllLevelsScript", else one that plays the level music and runs the search.
    static std::string GetDefaultLuaScript();

    // Reads the level element of "xml/levels" with its counterpart of "xml/text_levels"; a
    // level without a script (or with a blank one) gets the default script.
    // "LevelName" is required, and an "HOTask" needs its counterpart; both throw the XML
    // node error, a bad task its own error.
    void Read(const zyn::XmlNode & level, const zyn::XmlNode & text);
    // The child of the name of an element of "xml/text_levels"; a missing one throws an error
    // that names that document, whose paths are those of "xml/levels" (both roots are "Levels").
    static zyn::RefCounterPtr<zyn::XmlNode> GetTextTwin(const zyn::XmlNode & textParent, const std::string & name);

    const std::string & GetName() const { return m_Name; }
    HOTask * GetTask() const { return m_pTask.Get(); }
    const std::string & GetLuaScript() const { return m_LuaScript; }
    // For levels made in play rather than read from the catalogue.
    void SetName(const std::string & name) { m_Name = name; }
    void SetTask(HOTask * task) { m_pTask = task; }
    void SetLuaScript(const std::string & script) { m_LuaScript = script; }
    // Its result names the next level.
    const std::string & GetCheatLuaScript() const { return m_CheatLuaScript; }

private:
    std::string m_Name;
    zyn::RefCounterPtr<HOTask> m_pTask;
    std::string m_LuaScript;
    std::string m_CheatLuaScript;
};

} // namespace TarnelCore
