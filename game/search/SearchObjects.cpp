/*
 * Resolves search list entries to location objects and judges them. It finds an entry's objects by
 * visiting the location and tells remaining objects from findable ones. It also builds an entry's
 * display text with its count, and logs entries that match nothing, adding hints drawn from the
 * location's settings.
 */
#include "game/search/SearchObjects.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationPaths.h"
#include "game/locations/LocationSettings.h"

#include <algorithm>

namespace TarnelCore {

LocObjectList FindSearchIdObjects(const Location & location, const SearchId & id)
{
    LocFindObjectsBySearchIdOperation find(id.GetKind(), id.GetText(), id.GetNumber());
    location.Accept(find, false);
    return find.GetObjects();
}

LocSearchGameState * FindSearchState(LocObject & object)
{
    const e_LocObjectType type = object.GetObjectType();
    // Only search and inventory objects are considered; even for those, the dynamic_cast gives
    // null when the state is of another type.
    if (type != LocObjectSearch && type != LocObjectInventory) {
        return nullptr;
    }
    return dynamic_cast<LocSearchGameState *>(&object.GetGameState());
}

bool IsRemainingObject(const LocObject & object)
{
    const LocObjectGameState & state = object.GetGameState();
    // A found object with an active effect still counts here, so counts do not drop before it
    // finishes vanishing; IsFindableObject leaves it out.
    return state.IsExisting() && !state.IsHidden() && (!state.IsFound() || object.GetActiveEffect());
}

bool IsFindableObject(const LocObject & object)
{
    const LocObjectGameState & state = object.GetGameState();
    return state.IsExisting() && !state.IsHidden() && !state.IsFound();
}

bool HasFindableObject(const Location & location, const SearchId & id)
{
    const LocObjectList objects = FindSearchIdObjects(location, id);
    return std::any_of(objects.begin(), objects.end(), [](const auto & object) { return IsFindableObject(*object); });
}

int CountRemainingObjects(const LocObjectList & objects)
{
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(), [](const auto & object) { return IsRemainingObject(*object); }));
}

std::string GetSearchIdText(const Location & location, const SearchId & id)
{
    const LocObjectList objects = FindSearchIdObjects(location, id);
    if (objects.empty()) {
        return std::string();
    }
    const LocObject & first = *objects.front();
    std::string text = GetSearchObjectText(first, location.GetVocabulary());
    // The design name is the fallback when the vocabulary gives no text.
    if (text.empty()) {
        first.GetDesign().GetName(text, false);
    }
    // Counting is skipped for a single object, and a count of one is not shown. Three cups with
    // two left give "2x cup"; with one left, just "cup".
    const int remaining = objects.size() >= 2 ? CountRemainingObjects(objects) : 0;
    return remaining > 1 ? zyn::ToXml(remaining) + "x " + text : text;
}

namespace {

// Where the location's own files went wrong for a text id that names no object: the setting
// that holds the text, under another key than TextId, or for an ExtractId that no search
// object of a level folder has. "" when the settings hold the text nowhere.
std::string ExplainUnknownTextId(const Location & location, const std::string & text)
{
    const std::string setting = location.GetSettings().FindObjectSetting(text);
    if (setting.empty()) {
        return std::string();
    }
    const std::string file = GetLocationSettingsPath(location.GetName()) + ".xml: ";
    // The object part is the setting path up to its first slash.
    const std::string object = setting.substr(0, setting.find('/'));
    // A text found under another key than TextId gets a different hint from one found under TextId
    // itself.
    if (setting != object + "/TextId") {
        return " " + file + setting + " holds it, but a text id is read from " + object + "/TextId alone.";
    }
    return " " + file + object + " gives it, but no search object in a level folder of " +
           GetLocationDescriptionPath(location.GetName()) + ".xml has the ExtractId " + object.substr(6) + ".";
}

} // namespace

void WarnOfUnknownSearchIds(const Location & location, const SearchPoolBlocks & blocks)
{
    for (const auto & block : blocks) {
        for (const SearchId & id : block->GetSearchIds()) {
            if (!FindSearchIdObjects(location, id).empty()) {
                continue;
            }
            const std::string text = id.ToString();
            // Blanks at either end suggest a list split at ", " rather than ",", so the separator
            // hint is added.
            const bool blanks = !text.empty() && (text.front() == ' ' || text.back() == ' ');
            // Only text id entries get the settings hint.
            const std::string reason = id.GetKind() == SearchId::ByTextId ? ExplainUnknownTextId(location, text) : "";
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                      "xml/levels.xml: the SearchIds entry '" + text + "' of the location '" +
                                          location.GetName() + "' names no object; it is left out of the list." +
                                          (blanks ? " Entries are separated by \",\" alone, without blanks." : "") +
                                          reason);
        }
    }
}

} // namespace TarnelCore
