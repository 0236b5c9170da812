/*
 * Gives each finder its matching test. The collecting base keeps every visited object that passes.
 * The ExtractId finder overwrites its result on each hit, so the last hit of the walk wins.
 */
#include "game/locations/LocFindObjectsOperations.h"

#include "game/locations/LocSearchGameState.h"

namespace TarnelCore {
namespace {

bool IsSearchType(const LocObject & object)
{
    const int type = object.GetObjectType();
    return type == LocObjectSearch || type == LocObjectInventory;
}

bool HasTextId(const LocObject & object, const std::string & text)
{
    const std::string * textId = object.GetTextId();
    // An object without a text id matches no text.
    return textId && *textId == text;
}

} // namespace

void LocCollectObjectsOperation::Visit(LocObject & object)
{
    if (Matches(object)) {
        m_Objects.emplace_back(&object);
    }
}

bool LocFindObjectsByTypeOperation::Matches(const LocObject & object) const
{
    return object.GetObjectType() == m_Type;
}

bool LocFindObjectsByTextIdOperation::Matches(const LocObject & object) const
{
    return HasTextId(object, m_TextId);
}

bool LocFindObjectsBySearchIdOperation::Matches(const LocObject & object) const
{
    if (!IsSearchType(object)) {
        return false;
    }
    switch (m_Mode) {
    case 0:
        return HasTextId(object, m_TextId);
    case 1:
        // Mode 1 ignores the text id, and mode 0 ignores the ExtractId.
        return object.GetDesign().GetExtractId() == m_ExtractId;
    default:
        return false;
    }
}

bool LocFindActiveSearchObjectsOperation::Matches(const LocObject & object) const
{
    // The cast yields null for an object whose game state is not a search state, and such an
    // object never matches.
    const auto * state = dynamic_cast<const LocSearchGameState *>(&object.GetGameState());
    return IsSearchType(object) && state && state->IsActive();
}

bool LocFindObjectsForScriptOperation::Matches(const LocObject & object) const
{
    return object.MatchesScriptReference(m_Reference);
}

void LocFindObjectByExtractIdOperation::Visit(LocObject & object)
{
    if (object.GetDesign().GetExtractId() == m_ExtractId) {
        m_pObject = &object;
    }
}

} // namespace TarnelCore
