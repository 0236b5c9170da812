#include "game/locations/LocFindObjectsOperations.h"

namespace TarnelCore {
namespace {

bool HasTextId(const LocObject & object, const std::string & text)
{
    const std::string * textId = object.GetTextId();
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
    const int type = object.GetObjectType();
    if (type != LocObjectSearch && type != LocObjectInventory) {
        return false;
    }
    switch (m_Mode) {
    case 0:
        return HasTextId(object, m_TextId);
    case 1:
        return object.GetDesign().GetExtractId() == m_ExtractId;
    default:
        return false;
    }
}

bool LocFindObjectsForScriptOperation::Matches(const LocObject & object) const
{
    return object.MatchesScriptReference(m_Reference);
}

void LocFindObjectByExtractIdOperation::Visit(LocObject & object)
{
    if (object.GetDesign().GetExtractId() == m_ExtractId) {
        m_Object = &object;
    }
}

} // namespace TarnelCore
