/*
 * Reads every location's levels from xml/levels.xml, each paired with its twin element in
 * xml/text_levels.xml, into a map from location name to an ordered list of level scripts. While
 * reading, it logs warnings for levels the game would never play or would run wrongly, but keeps
 * those levels. Any failure while reading empties the map, so a half-read set is never kept, and
 * the rethrown error names levels.xml. Lookups go by location and level name and return the first
 * match; AddLevel appends a level under a fresh numbered name.
 */
#include "game/flow/LevelManager.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlValue.h"
#include "game/services/GameDataSchemas.h"

#include <algorithm>

namespace TarnelCore {
namespace {

bool BeginsWith(const std::string & text, const char * prefix)
{
    // Searching backwards from position 0 can only match at the start, so this is true exactly
    // when text starts with prefix; an empty prefix always matches.
    return text.rfind(prefix, 0) == 0;
}

// The game plays a level of each list mode by its name; a level of another name is read but
// never reached, which a game maker would otherwise only notice by its absence.
void WarnOfUnplayedName(const zyn::XmlNode & element, const LevelScript & level)
{
    const std::string & name = level.GetName();
    // The three names the game plays are exempt; any other name gets one warning.
    if (name == LevelScript::c_WordListLevel || name == LevelScript::c_PictureListLevel ||
        name == LevelScript::c_InitLevel) {
        return;
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                              "xml/levels.xml: the LevelName '" + name + "' of " + element.GetPath() +
                                  " is never played; the game plays " + LevelScript::c_WordListLevel + ", " +
                                  LevelScript::c_PictureListLevel + " and " + LevelScript::c_InitLevel + ".");
}

// A search block without its list makes a level that is solved as soon as it starts.
void WarnOfBlocksWithoutIds(const zyn::XmlNode & element)
{
    zyn::RefCounterPtr<zyn::XmlNode> pool;
    // A level without HOTask/SearchPool has no blocks to check.
    if (!element.GetChild("HOTask/SearchPool", pool)) {
        return;
    }
    for (zyn::RefCounterPtr<zyn::XmlNode> block = pool->GetFirstChild(); block; block = block->GetNextSibling()) {
        zyn::RefCounterPtr<zyn::XmlNode> ids;
        // Only children whose name starts with SearchBlock are checked; other children of the pool
        // are passed over.
        if (BeginsWith(block->GetName(), "SearchBlock") && !block->GetChild("SearchIds", ids)) {
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                      "xml/levels.xml: " + block->GetPath() +
                                          " has no SearchIds; the block adds nothing to the search list.");
        }
    }
}

// XML joins the lines of a text outside CDATA into one, so a "--" comment there runs to the
// end of the whole script and everything after it is never run.
void WarnOfJoinedComment(const zyn::XmlNode & element, const LevelScript & level)
{
    const std::string & script = level.GetLuaScript();
    // A script that still has a line break kept its lines, so each of its comments ends at its own
    // line.
    if (script.find('\n') != std::string::npos) {
        return;
    }
    for (std::size_t at = script.find("--"); at != std::string::npos; at = script.find("--", at + 2)) {
        const std::size_t after = at + 2;
        // A long comment opens with "--[[" or "--[="; the search jumps to its "]]" (or to the end
        // when there is none), and the next find starts two characters past it.
        if (script.compare(after, 2, "[[") == 0 || script.compare(after, 2, "[=") == 0) {
            // A long comment ends at its own brackets.
            at = std::min(script.find("]]", after), script.size());
            continue;
        }
        // A "--" followed by nothing but spaces and tabs hides nothing, and no later "--" can
        // follow it, so the check ends.
        if (script.find_first_not_of(" \t", after) == std::string::npos) {
            return;
        }
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  "xml/levels.xml: the LuaScript of " + element.GetPath() +
                                      " is read as one line, as XML joins the lines of a text outside CDATA, so its "
                                      "\"--\" comment hides the rest of the script; write the script inside "
                                      "<![CDATA[ ... ]]>.");
        // One warning per level is enough, however many comments follow.
        return;
    }
}

// Two levels of one name: the game plays the first, and a list mode whose level the second
// was meant to be gets a made-up level instead.
void WarnOfRepeatedName(const zyn::XmlNode & element, const LevelScript & level,
                        const std::vector<zyn::RefCounterPtr<LevelScript>> & before)
{
    // before holds only the levels of this location read so far, so the first level of a name is
    // never warned of and each later one gets its own warning.
    const bool repeated = std::any_of(before.begin(), before.end(),
                                      [&level](const auto & other) { return other->GetName() == level.GetName(); });
    if (repeated) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  "xml/levels.xml: the LevelName '" + level.GetName() + "' of " + element.GetPath() +
                                      " is that of an earlier level of the location too; only the first is played.");
    }
}

// The engine's XML errors name only the element's path, which text_levels.xml shares with
// levels.xml: every failure to read the levels names its document.
[[noreturn]] void ThrowNamingLevels(const zyn::Exception & e)
{
    const std::string message = e.GetErrorMessage();
    // A message that already starts with "xml/" names its document and is rethrown as it is; any
    // other, such as "Bad tag", becomes "xml/levels.xml: Bad tag".
    if (BeginsWith(message, "xml/")) {
        throw e;
    }
    zyn::ExceptionStream() << "xml/levels.xml: " << message << zyn::ExceptionStreamEnd;
}

} // namespace

LevelManager::LevelManager(const zyn::ProgressInfo & progress)
{
    Load(progress);
}

void LevelManager::Load(const zyn::ProgressInfo & progress)
{
    // Emptied first so that a reload never keeps the levels of an earlier read, even when a
    // document then fails to load.
    m_Locations.clear();
    zyn::RefCounterPtr<zyn::XmlNode> levels;
    zyn::RefCounterPtr<zyn::XmlNode> texts;
    // When either document is not loaded, the manager holds no levels and returns without
    // reporting any progress.
    if (!zyn::CheckedXmlLoader::LoadEx("xml/levels", levels, false, GameDataSchemas::Levels()) ||
        !zyn::CheckedXmlLoader::LoadEx("xml/text_levels", texts, false, GameDataSchemas::LevelTexts())) {
        return;
    }
    // Progress counts every child, not just Location ones: with four children the steps are 0.25,
    // 0.5, 0.75 and 1.
    const unsigned count = levels->GetChildrenCount(false);
    unsigned done = 0;
    try {
        for (zyn::RefCounterPtr<zyn::XmlNode> child = levels->GetFirstChild(); child; child = child->GetNextSibling()) {
            const std::string name = child->GetName();
            if (BeginsWith(name, "Location")) {
                // The text element of the same name in text_levels.xml goes with each Location
                // element.
                ReadLocation(*child, *LevelScript::GetTextTwin(*texts, name));
            }
            progress.SetProgress(static_cast<float>(++done) / static_cast<float>(count));
        }
    } catch (const zyn::Exception & e) {
        // Clearing on failure keeps the rule that the map holds every location or none.
        m_Locations.clear();
        ThrowNamingLevels(e);
    } catch (...) {
        m_Locations.clear();
        throw;
    }
    // With no children the loop never reports progress, so this line always ends it at 1.
    progress.SetProgress(1.0f);
}

void LevelManager::ReadLocation(const zyn::XmlNode & location, const zyn::XmlNode & text)
{
    // Two Location elements with one LocationName share a list: the second's levels are appended
    // to the first's, and its repeated level names are warned of too.
    Levels & list = m_Locations[location.GetExistingString("LocationName")];
    for (zyn::RefCounterPtr<zyn::XmlNode> child = location.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string name = child->GetName();
        if (!BeginsWith(name, "Level")) {
            continue;
        }
        const zyn::RefCounterPtr<LevelScript> level = new LevelScript;
        level->Read(*child, *LevelScript::GetTextTwin(text, name));
        // The checks only log; each runs before the level joins the list, so the repeat check
        // never matches the level itself.
        WarnOfUnplayedName(*child, *level);
        WarnOfRepeatedName(*child, *level, list);
        WarnOfBlocksWithoutIds(*child);
        WarnOfJoinedComment(*child, *level);
        list.push_back(level);
    }
}

void LevelManager::WarnOfUnknownLocations(const LocationList & locations) const
{
    // Each location read here whose name no listed location has is logged once; its levels stay in
    // the map.
    for (const auto & entry : m_Locations) {
        const bool known = std::any_of(locations.begin(), locations.end(), [&entry](const auto & location) {
            return location->GetName() == entry.first;
        });
        if (!known) {
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                      "xml/levels.xml: the LocationName '" + entry.first +
                                          "' names no location of xml/locations.xml; its levels are never played.");
        }
    }
}

LevelScript * LevelManager::FindLevelScript(const std::string & location, const std::string & level) const
{
    // An unknown location or level gives null; with a repeated name the first in the list wins,
    // the one the game plays.
    const auto found = m_Locations.find(location);
    if (found == m_Locations.end()) {
        return nullptr;
    }
    for (const auto & script : found->second) {
        if (script->GetName() == level) {
            return script.Get();
        }
    }
    return nullptr;
}

bool LevelManager::FindLevel(const std::string & level, std::string & location, LevelScript *& script) const
{
    // The first location in the map's iteration order that has the level fills both outputs; they
    // are left untouched when false is returned.
    for (const auto & entry : m_Locations) {
        if (LevelScript * found = FindLevelScript(entry.first, level)) {
            location = entry.first;
            script = found;
            return true;
        }
    }
    return false;
}

LevelScript & LevelManager::AddLevel(const std::string & location)
{
    // The new level goes after every level read from the file, so a lookup of its fresh name finds
    // it.
    const zyn::RefCounterPtr<LevelScript> level = new LevelScript(NewLevelName(location));
    m_Locations[location].push_back(level);
    return *level;
}

std::string LevelManager::NewLevelName(const std::string & location) const
{
    // Tries ToXml(n) followed by "_level" for n = 1, 2, … and returns the first name unused in
    // this location, so gaps are filled before higher numbers.
    for (int n = 1;; ++n) {
        const std::string name = zyn::ToXml(n) + "_level";
        if (!FindLevelScript(location, name)) {
            return name;
        }
    }
}

} // namespace TarnelCore
